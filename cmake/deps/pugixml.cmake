# pugixml: property lists.
rf_dep_unpack(pugixml rf_pugixml_dir)
rf_dep_library(rf_dep_pugixml
  SOURCES ${rf_pugixml_dir}/src/pugixml.cpp
  PUBLIC_INCLUDES ${rf_pugixml_dir}/src)
add_library(pugixml::pugixml ALIAS rf_dep_pugixml)
