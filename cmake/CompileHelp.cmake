# Compiles the help project in WORK_DIR with chmcmd (CHMCMD) and fails on anything the
# compiler reports as an error or a warning, which it does not do itself.
#   cmake -DCHMCMD=... -DWORK_DIR=... -DPROJECT=TESSARINE.hhp -P CompileHelp.cmake
#
# Its own scan of the pages is off: it files the anchors of a page in a subfolder under
# the page's bare name and every link to them under the folder's, so each link to a
# section of another page is reported undefined. The help file's tests check every
# topic, link and anchor in the compiled file instead.
execute_process(
    COMMAND ${CHMCMD} --no-html-scan ${PROJECT}
    WORKING_DIRECTORY ${WORK_DIR}
    OUTPUT_VARIABLE report
    ERROR_VARIABLE report
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR report MATCHES "(Error|Warning)")
    message(FATAL_ERROR "The help compiler reported problems (exit code ${result}):\n${report}")
endif()
