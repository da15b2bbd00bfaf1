# Rasterises one SVG at 1x and 2x. A picture that does not rasterise fails the build naming its file.
#   cmake -DRSVG=<rsvg-convert> -DSVG=<file> -DNAME=<name to report> -DOUT1=<1x png> -DOUT2=<2x png> -P RasteriseSvg.cmake
foreach(pass 1 2)
  set(out "${OUT${pass}}")
  get_filename_component(dir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  # Written beside the target and renamed, so a failed run never leaves a half-written picture.
  execute_process(
    COMMAND "${RSVG}" --zoom=${pass} --format=png --output "${out}.tmp" "${SVG}"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS "${out}.tmp")
    file(REMOVE "${out}.tmp")
    message(FATAL_ERROR "Could not rasterise ${NAME}: ${errors}")
  endif()
  file(SIZE "${out}.tmp" size)
  if(size EQUAL 0)
    file(REMOVE "${out}.tmp")
    message(FATAL_ERROR "Could not rasterise ${NAME}: rsvg-convert wrote an empty picture")
  endif()
  file(RENAME "${out}.tmp" "${out}")
endforeach()
