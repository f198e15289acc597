# The web page's build (emscripten). Included before the dependencies, which are compiled (and their own
# CMake builds configured) with the same flags: a wasm module with threads (the terrain streaming worker,
# the music stream) needs every object built for shared memory, with -pthread.
string(APPEND CMAKE_C_FLAGS " -pthread")
string(APPEND CMAKE_CXX_FLAGS " -pthread")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -pthread")

# The game's entry points are declared with JNI types, which the JDK's headers declare. A page has no VM:
# every call to the application layer is skipped.
find_path(RF_JNI_INCLUDE jni.h PATHS /usr/lib/jvm/default-java/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT RF_JNI_INCLUDE)
  message(FATAL_ERROR "jni.h not found: install a JDK (scripts/setup installs default-jdk-headless)")
endif()
add_library(JNI::JNI INTERFACE IMPORTED GLOBAL)
target_include_directories(JNI::JNI SYSTEM INTERFACE ${RF_JNI_INCLUDE} ${RF_JNI_INCLUDE}/linux)
