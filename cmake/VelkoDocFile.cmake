# cmake -DIN=file -DOUT=file -DFORMAT=gzip|text -P VelkoDocFile.cmake
# A document as a system installs it: compressed (gzip -9n: no name or time
# in the header, so the bytes depend on the text only), or a man page as
# plain text with CR LF line ends, for Windows, which has no man.
if(FORMAT STREQUAL "gzip")
  execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${OUT} COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND groff -man -Tascii -P -cbou ${IN}
    OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${OUT} "${text}")
endif()
