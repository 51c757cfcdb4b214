# Writes a derived form of the export definition, whose lines read
# "Name = Name@N @ord":
#   by default "Name@N @ord", the decorated form that dlltool -k needs for a
#   32-bit stdcall import library;
#   with -DPLAIN=ON "Name @ord", for x64, where no name is decorated: both the
#   linker and dlltool take that form there.
file(STRINGS ${IN} lines)
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*=[ \t]*([A-Za-z0-9_]+@[0-9]+)[ \t]+(@[0-9]+)")
    if(PLAIN)
      string(APPEND out "    ${CMAKE_MATCH_1} ${CMAKE_MATCH_3}\n")
    else()
      string(APPEND out "    ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
    endif()
  elseif(line MATCHES "^(LIBRARY|EXPORTS)")
    string(APPEND out "${line}\n")
  endif()
endforeach()
file(WRITE ${OUT} "${out}")
