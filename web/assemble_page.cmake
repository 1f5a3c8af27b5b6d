cmake_minimum_required(VERSION 3.25)
# Writes PAGE: TEMPLATE with the files of STYLES and SCRIPTS (',' between
# them) put in place of its <!-- styles --> and <!-- scripts --> lines, so that the page
# asks for nothing over the network. Each script is named by its file's name
# without the extension, as its element's id; the files of WORKERS come
# before the scripts as text that does not run, for the page to start
# workers from.
string(REPLACE "," ";" STYLES "${STYLES}")
string(REPLACE "," ";" SCRIPTS "${SCRIPTS}")
string(REPLACE "," ";" WORKERS "${WORKERS}")
file(READ "${TEMPLATE}" page)

set(styles "")
foreach(file IN LISTS STYLES)
  file(READ "${file}" text)
  string(APPEND styles "<style>\n${text}\n</style>\n")
endforeach()
set(scripts "")
foreach(kind IN ITEMS WORKERS SCRIPTS)
  foreach(file IN LISTS ${kind})
    file(READ "${file}" text)
    get_filename_component(name "${file}" NAME_WE)
    # A script ends at the first "</script" in it, wherever it stands.
    string(REPLACE "</script" "<\\/script" text "${text}")
    if(kind STREQUAL "WORKERS")
      string(APPEND scripts "<script type=\"text/x-worker\" id=\"${name}\">\n${text}\n</script>\n")
    else()
      string(APPEND scripts "<script id=\"${name}\">\n${text}\n</script>\n")
    endif()
  endforeach()
endforeach()

string(REPLACE "<!-- styles -->" "${styles}" page "${page}")
string(REPLACE "<!-- scripts -->" "${scripts}" page "${page}")
file(WRITE "${PAGE}.part" "${page}")
file(RENAME "${PAGE}.part" "${PAGE}")
