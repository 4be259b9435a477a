# Assembles the seed corpus of each fuzz target in OUT from the built
# install-tree template (TEMPLATE) and the hand-made seeds in SEEDS.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${SEEDS}/ DESTINATION ${OUT})

file(GLOB settings ${TEMPLATE}/DATA/CONFIG/*.CFG ${TEMPLATE}/DATA/THEMES/*.THM)
file(GLOB themes ${TEMPLATE}/DATA/THEMES/*.THM)
file(GLOB fonts ${TEMPLATE}/DATA/FONTS/*.FNT)
file(GLOB icons ${TEMPLATE}/DATA/IMAGES/*.BIF)
file(COPY ${themes} DESTINATION ${OUT}/themes)
file(COPY ${fonts} DESTINATION ${OUT}/fonts)
file(COPY ${icons} DESTINATION ${OUT}/icons)
file(COPY ${TEMPLATE}/DATA/CONFIG/DESKLINK.DAT DESTINATION ${OUT}/links)
file(COPY ${TEMPLATE}/DATA/CONFIG/DESKLINK.DAT DESTINATION ${OUT}/groups)

# A settings seed: a key line and a value line before the file's text.
foreach(f IN LISTS settings)
  get_filename_component(name ${f} NAME)
  file(READ ${f} text)
  file(WRITE ${OUT}/settings/${name} "ThemeFile\nOcean\n${text}")
endforeach()

# Stroke seeds: the first glyph lines of each font (every other line of the
# proportional fonts is a width).
foreach(f IN LISTS fonts)
  get_filename_component(name ${f} NAME_WE)
  file(STRINGS ${f} lines LIMIT_COUNT 60)
  set(i 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9]+$")
      file(WRITE ${OUT}/strokes/${name}-${i} "${line}")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
endforeach()
file(WRITE ${OUT}/.made "")
