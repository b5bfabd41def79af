# Writes the page's service worker: the template with the page's files and a
# cache name made from their contents, so that every build that changes a
# file gives a new name, and the browser a new worker.
#
#   cmake -DPAGE=FOLDER -DFILES=a;b;... -DTEMPLATE=serviceworker.js.in -DOUTPUT=FILE -P serviceworker.cmake
set(digest "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${PAGE}/${file} sha)
  string(APPEND digest "${file} ${sha}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 digest)
set(cachename zembrola-${digest})
list(JOIN quoted ", " files)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
