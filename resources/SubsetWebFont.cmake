# Cuts a font down for the browser: the characters of the given text files (the translation
# sheet and the layouts) plus a margin (Latin-1, Latin Extended-A, common punctuation and
# symbols) for names a player types and texts added later, without hinting, as WOFF2.
#   cmake -DPYTHON=<python3 with fontTools> -DFONT=<ttf> -DOUT=<woff2> -DTEXTS=<a|b|...> -P SubsetWebFont.cmake
string(REPLACE "|" ";" texts "${TEXTS}")
set(all "")
foreach(text ${texts})
  file(READ "${text}" content)
  string(APPEND all "${content}")
endforeach()
file(WRITE "${OUT}.txt" "${all}")
execute_process(
  COMMAND "${PYTHON}" -m fontTools.subset "${FONT}" "--text-file=${OUT}.txt"
          "--unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2605-2606,U+2713-2718"
          --no-hinting --flavor=woff2 "--output-file=${OUT}.tmp"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
file(REMOVE "${OUT}.txt")
if(NOT result EQUAL 0 OR NOT EXISTS "${OUT}.tmp")
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "Could not cut ${FONT} for the browser: ${errors}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
