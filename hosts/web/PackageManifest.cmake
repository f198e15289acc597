# Writes OUT: {"file": ..., "size": ..., "sha256": ...} of PACKAGE, which the page checks after downloading.
file(SIZE ${PACKAGE} size)
file(SHA256 ${PACKAGE} sha)
get_filename_component(name ${PACKAGE} NAME)
file(WRITE ${OUT} "{\"file\": \"${name}\", \"size\": ${size}, \"sha256\": \"${sha}\"}\n")
