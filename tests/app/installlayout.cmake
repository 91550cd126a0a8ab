# Installs the build in ${BUILD} into ${PREFIX} and checks that every file lands where a Linux
# desktop looks for it, and that nothing but the program goes into bin.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
    bin/kazuna
    share/kazuna/tipofday.txt
    share/kazuna/help/index.html
    share/applications/kazuna.desktop
    share/metainfo/io.github.kazuna_loto6.kazuna.metainfo.xml
    share/icons/hicolor/48x48/apps/kazuna.png
    share/icons/hicolor/64x64/apps/kazuna.png
    share/icons/hicolor/128x128/apps/kazuna.png
    share/icons/hicolor/256x256/apps/kazuna.png
    share/icons/hicolor/scalable/apps/kazuna.svg)
foreach(f IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
file(GLOB in_bin RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
if(NOT in_bin STREQUAL "kazuna")
    message(FATAL_ERROR "bin holds more than the program: ${in_bin}")
endif()
file(READ ${PREFIX}/share/applications/kazuna.desktop entry)
if(NOT entry MATCHES "\nKeywords=")
    message(FATAL_ERROR "the desktop entry has no Keywords")
endif()
file(READ ${PREFIX}/share/kazuna/help/index.html help)
if(help MATCHES "@PROJECT_VERSION@" OR help MATCHES "example\\.com")
    message(FATAL_ERROR "the help page holds a placeholder")
endif()
# The page tells of what the program does today, not only of typing results by hand.
foreach(topic 取得 第1回～第2130回の当選番号を用意しました 購入一覧 全データ照合 バックアップから復元
              書き出し --update --verify)
    string(FIND "${help}" "${topic}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the help page says nothing of ${topic}")
    endif()
endforeach()
# Every picture the help page shows is installed beside it.
string(REGEX MATCHALL "src=\"[^\"]+\"" pictures "${help}")
if(NOT pictures)
    message(FATAL_ERROR "the help page shows no picture")
endif()
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "^src=\"(.*)\"$" "\\1" picture "${picture}")
    if(NOT EXISTS ${PREFIX}/share/kazuna/help/${picture})
        message(FATAL_ERROR "the help page shows ${picture}, which is not installed")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
