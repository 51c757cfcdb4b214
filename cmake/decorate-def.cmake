# Writes the decorated form of the export definition: "Name = Name@N @ord"
# becomes "Name@N @ord", the form dlltool -k needs for a stdcall import library.
file(STRINGS ${IN} lines)
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*=[ \t]*([A-Za-z0-9_]+@[0-9]+)[ \t]+(@[0-9]+)")
    string(APPEND out "    ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
  elseif(line MATCHES "^(LIBRARY|EXPORTS)")
    string(APPEND out "${line}\n")
  endif()
endforeach()
file(WRITE ${OUT} "${out}")
