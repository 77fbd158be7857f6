# The path parser is its own small library so that every user of it can link it alone.
add_library(zentrel_pathparser STATIC ${CMAKE_CURRENT_LIST_DIR}/PathParser.cpp)
zentrel_layer_headers(zentrel_pathparser refs)
target_link_libraries(zentrel_pathparser PUBLIC zentrel_common)
