# The program's texts are written in Russian; English comes from Qt Linguist catalogues.
# Each library or program that has texts keeps its own catalogue,
# <its folder>/translations/<name>_en.ts, declared with ga_add_translations. The build
# turns it into a .qm embedded in that target under :/i18n (settings/LanguageSetUp loads
# every one it finds), so whatever links the target carries its English.
#
#   ninja update_translations   brings every .ts up to date with the sources (new texts
#                               appear unfinished, for a translator to fill in);
#   test_translations_complete  fails while any text lacks its English.

find_program(GA_LUPDATE lupdate HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
             DOC "Qt Linguist's lupdate (qt6-l10n-tools)" REQUIRED)
find_program(GA_LRELEASE lrelease HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
             DOC "Qt Linguist's lrelease (qt6-l10n-tools)" REQUIRED)
# What lupdate is told about every catalogue: Russian sources, English translations.
set(GA_LUPDATE_OPTIONS -silent -no-obsolete -I ${CMAKE_SOURCE_DIR} -source-language ru_RU -target-language en)

if(NOT TARGET update_translations)
  add_custom_target(update_translations)
endif()

# ga_add_translations(TARGET NAME): the catalogue of TARGET, from the texts in its sources.
function(ga_add_translations target name)
  set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/${name}_en.ts)
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(qm ${qm_dir}/${name}_en.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
    COMMAND ${GA_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Building the ${name} English catalogue"
    VERBATIM)
  # Static libraries hand their resources on to whatever links them (Qt puts them in an
  # object library), so the executables really carry every catalogue.
  qt_add_resources(${target} ${name}_i18n PREFIX /i18n BASE ${qm_dir} FILES ${qm})

  # The sources lupdate reads: the target's own files, as absolute paths in a list file.
  get_target_property(sources ${target} SOURCES)
  set(absolute "")
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|h)$")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(EXISTS ${path})
        list(APPEND absolute ${path})
      endif()
    endif()
  endforeach()
  list(JOIN absolute "\n" listed)
  set(source_list ${CMAKE_BINARY_DIR}/i18n/${name}_sources.lst)
  file(WRITE ${source_list} "${listed}\n")

  add_custom_target(update_translations_${name}
    COMMAND ${GA_LUPDATE} ${GA_LUPDATE_OPTIONS} -locations none @${source_list} -ts ${ts}
    COMMENT "Updating ${ts}"
    VERBATIM)
  add_dependencies(update_translations update_translations_${name})
  # The completeness test reads this list: every catalogue with its sources.
  set_property(GLOBAL APPEND PROPERTY GA_TRANSLATION_CATALOGUES "${name}|${ts}|${source_list}")
endfunction()
