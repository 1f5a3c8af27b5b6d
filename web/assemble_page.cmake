cmake_minimum_required(VERSION 3.25)
# Writes PAGE: TEMPLATE with the files of STYLES and SCRIPTS (',' between
# them) put in place of its <!-- styles --> and <!-- scripts --> lines, so that the page
# asks for nothing over the network.
string(REPLACE "," ";" STYLES "${STYLES}")
string(REPLACE "," ";" SCRIPTS "${SCRIPTS}")
file(READ "${TEMPLATE}" page)

set(styles "")
foreach(file IN LISTS STYLES)
  file(READ "${file}" text)
  string(APPEND styles "<style>\n${text}\n</style>\n")
endforeach()
set(scripts "")
foreach(file IN LISTS SCRIPTS)
  file(READ "${file}" text)
  # A script ends at the first "</script" in it, wherever it stands.
  string(REPLACE "</script" "<\\/script" text "${text}")
  string(APPEND scripts "<script>\n${text}\n</script>\n")
endforeach()

string(REPLACE "<!-- styles -->" "${styles}" page "${page}")
string(REPLACE "<!-- scripts -->" "${scripts}" page "${page}")
file(WRITE "${PAGE}.part" "${page}")
file(RENAME "${PAGE}.part" "${PAGE}")
