# JsonCpp: scenes, vehicles and the event log.
rf_dep_unpack(jsoncpp rf_jsoncpp_dir)
rf_dep_library(rf_dep_jsoncpp
  SOURCES
    ${rf_jsoncpp_dir}/src/lib_json/json_reader.cpp ${rf_jsoncpp_dir}/src/lib_json/json_value.cpp
    ${rf_jsoncpp_dir}/src/lib_json/json_writer.cpp
  PUBLIC_INCLUDES ${rf_jsoncpp_dir}/include
  PRIVATE_INCLUDES ${rf_jsoncpp_dir}/src/lib_json)
add_library(PkgConfig::JSONCPP ALIAS rf_dep_jsoncpp)
