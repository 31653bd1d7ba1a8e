# Proves that `generate-content.py --check` fails, naming the file, when a committed file drifts
# from the generator: a copy of the content folder with one file edited and one removed.
#   cmake -DPYTHON=... -DGENERATOR=... -DCONTENT=... -DWORK=... -P CheckContentDrift.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB files ${CONTENT}/*.json)
file(COPY ${files} DESTINATION ${WORK})
file(READ ${WORK}/city.json city)
string(REPLACE "\"version\": 1" "\"version\": 2" city "${city}")
file(WRITE ${WORK}/city.json "${city}")
file(REMOVE ${WORK}/videos.json)

execute_process(COMMAND ${PYTHON} ${GENERATOR} --check --content ${WORK}
                RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_QUIET)
file(REMOVE_RECURSE ${WORK})
if(result EQUAL 0)
  message(FATAL_ERROR "--check passed a drifted content folder")
endif()
foreach(expected "city.json: regenerating would replace 1 committed lines with 1" "-  \"version\": 2,"
                 "videos.json: missing" "out of date: city.json, videos.json")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--check did not say \"${expected}\":\n${report}")
  endif()
endforeach()
