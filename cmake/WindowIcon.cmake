# The window's icon: the desktop entry's drawing (packaging/icons/zarnobel.xpm), whose quoted rows
# are C string literals already, as a constant array. Defines ZARNOBEL_ICON_SOURCE.

set(icon_drawing "${PROJECT_SOURCE_DIR}/packaging/icons/zarnobel.xpm")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${icon_drawing}")
file(STRINGS "${icon_drawing}" icon_rows REGEX "^\"")
list(TRANSFORM icon_rows REPLACE ",$" "")
list(JOIN icon_rows ",\n    " icon_rows)
set(ZARNOBEL_ICON_SOURCE "${PROJECT_BINARY_DIR}/generated/window/IconDrawing.cpp")
file(CONFIGURE OUTPUT "${ZARNOBEL_ICON_SOURCE}" @ONLY CONTENT
"// Generated from packaging/icons/zarnobel.xpm.
#include \"window/WindowIcon.h\"

namespace zarnobel {

const std::vector<std::string_view> iconDrawing = {
    @icon_rows@};

}  // namespace zarnobel
")
