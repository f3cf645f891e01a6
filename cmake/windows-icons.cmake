# Renders an SVG picture into a Windows icon file with the given sizes in pixels, with
# rsvg-convert and icotool, or with ImageMagick when those are missing. icotool stores a frame
# of 256 pixels as PNG (Windows reads it so since Vista), not as a bitmap six times the size.
find_program(KVARIL_RSVG rsvg-convert)
find_program(KVARIL_ICOTOOL icotool)
find_program(KVARIL_MAGICK convert)

function(kvaril_svg_icon svg ico sizes)
  get_filename_component(stem ${ico} NAME_WE)
  get_filename_component(dir ${ico} DIRECTORY)
  if(KVARIL_RSVG AND KVARIL_ICOTOOL)
    set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir})
    set(pngs)
    foreach(size ${sizes})
      set(png ${dir}/${stem}-${size}.png)
      list(APPEND commands COMMAND ${KVARIL_RSVG} -w ${size} -h ${size} -o ${png} ${svg})
      if(size GREATER_EQUAL 256)
        list(APPEND pngs --raw=${png})
      else()
        list(APPEND pngs ${png})
      endif()
    endforeach()
    add_custom_command(OUTPUT ${ico} ${commands}
                       COMMAND ${KVARIL_ICOTOOL} -c -o ${ico} ${pngs}
                       DEPENDS ${svg} VERBATIM)
  elseif(KVARIL_MAGICK)
    string(REPLACE ";" "," size_list "${sizes}")
    add_custom_command(OUTPUT ${ico}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                       COMMAND ${KVARIL_MAGICK} -background none ${svg}
                               -define icon:auto-resize=${size_list} ${ico}
                       DEPENDS ${svg} VERBATIM)
  else()
    message(FATAL_ERROR "Rendering the icons needs rsvg-convert and icotool (librsvg2-bin, "
                        "icoutils) or ImageMagick")
  endif()
endfunction()
