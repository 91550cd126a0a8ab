# Installs from a freshly configured tree that holds nothing but the program (${PROGRAM}, copied
# from the build), as a player's tree does after building only the kazuna target, and checks
# that every file lands where a Linux desktop looks for it and that nothing but the program goes
# into bin. Anything the install needs beyond the program must be kept in the tree or made when
# the project is configured.
#   -DSOURCE=... -DBUILD=... -DPROGRAM=... -DWORK=... -DGENERATOR=...
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/build)
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${tree} -G ${GENERATOR}
                        -DKAZUNA_BUILD_TESTS=OFF
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring a fresh tree failed: ${errors}")
endif()
file(RELATIVE_PATH program_in_tree ${BUILD} ${PROGRAM})
get_filename_component(program_dir ${tree}/${program_in_tree} DIRECTORY)
file(COPY ${PROGRAM} DESTINATION ${program_dir})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${tree} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install from a tree with only the program failed: ${errors}")
endif()
set(expected
    bin/kazuna
    share/kazuna/tipofday.txt
    share/kazuna/help/index.html
    share/kazuna/history/OldData.dat
    share/kazuna/history/HitData2.dat
    share/applications/kazuna.desktop
    share/metainfo/io.github.kazuna_loto6.kazuna.metainfo.xml
    share/icons/hicolor/48x48/apps/kazuna.png
    share/icons/hicolor/64x64/apps/kazuna.png
    share/icons/hicolor/128x128/apps/kazuna.png
    share/icons/hicolor/256x256/apps/kazuna.png
    share/icons/hicolor/scalable/apps/kazuna.svg
    share/man/man1/kazuna.1.gz
    share/doc/kazuna/copyright
    share/doc/kazuna/changelog.gz
    # Outside /usr, user units go where systemd looks under the prefix.
    share/systemd/user/kazuna-update.service
    share/systemd/user/kazuna-update.timer)
foreach(f IN LISTS expected)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
file(GLOB in_bin RELATIVE ${prefix}/bin ${prefix}/bin/*)
if(NOT in_bin STREQUAL "kazuna")
    message(FATAL_ERROR "bin holds more than the program: ${in_bin}")
endif()
file(READ ${prefix}/share/applications/kazuna.desktop entry)
if(NOT entry MATCHES "\nKeywords=")
    message(FATAL_ERROR "the desktop entry has no Keywords")
endif()
file(READ ${prefix}/share/kazuna/help/index.html help)
if(help MATCHES "@PROJECT_VERSION@" OR help MATCHES "example\\.com")
    message(FATAL_ERROR "the help page holds a placeholder")
endif()
# The timer's job must start the program this installation put in place, not another one.
file(STRINGS ${prefix}/share/systemd/user/kazuna-update.service exec REGEX "^ExecStart=")
if(NOT exec STREQUAL "ExecStart=${prefix}/bin/kazuna --update")
    message(FATAL_ERROR "the update service runs \"${exec}\", not ${prefix}/bin/kazuna --update")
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
    if(NOT EXISTS ${prefix}/share/kazuna/help/${picture})
        message(FATAL_ERROR "the help page shows ${picture}, which is not installed")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
