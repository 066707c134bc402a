# Every libFuzzer harness of the tree, registered once. Each line gives the
# harness, its group, its target function and its seed folder (named after
# the harness); the fuzz preset builds each as an executable and the tests
# replay each seed folder through the same function (cmake/SorvanFuzz.cmake).
# Adding a harness is one line in the table below, with the target function
# in a source of its group and the seeds in a folder of the harness's name.
include("${CMAKE_CURRENT_LIST_DIR}/SorvanFuzz.cmake")

# The groups: where their target functions live and what they link.
sorvan_fuzz_group(platform
    SOURCES tests/platform/fuzz/CommandLineFuzzTarget.cpp
            tests/platform/fuzz/MessageWireFuzzTarget.cpp
            tests/platform/fuzz/WindowEntryFuzzTarget.cpp
    LINKS sorvan_platform)
sorvan_fuzz_group(cadhost
    SOURCES cadhost/fuzz/DxfReaderFuzzTarget.cpp
    LINKS sorvan_cadhost)
sorvan_fuzz_group(cadhost_lisp
    SOURCES cadhost/lisp/fuzz/LispFuzzTarget.cpp
    LINKS sorvan_cadhost_lisp)
sorvan_fuzz_group(plugin_text
    SOURCES plugin/core/text/fuzz/CodeTextFuzzTarget.cpp
    LINKS sorvan_plugin_text)
sorvan_fuzz_group(plugin_geometry
    SOURCES plugin/geometry/fuzz/AlignmentFuzzTarget.cpp
    INCLUDES plugin/geometry/fuzz
    LINKS sorvan_plugin_geometry)
sorvan_fuzz_group(plugin_core
    SOURCES plugin/core/fuzz/EntityListFuzzTarget.cpp
            plugin/core/fuzz/EntityLoadersFuzzTarget.cpp
            plugin/core/fuzz/LinkMessageFuzzTarget.cpp
            plugin/core/fuzz/PluginExchangeFuzzTarget.cpp
            plugin/core/fuzz/ExchangeTextsFuzzTarget.cpp
            plugin/core/fuzz/PluginCuixFuzzTarget.cpp
            plugin/core/fuzz/PluginLinesFuzzTarget.cpp
            plugin/core/fuzz/PointWritersFuzzTarget.cpp
            plugin/core/fuzz/TerrainFuzzTarget.cpp
    LINKS sorvan_plugin_core sorvan_cadsdk_host sorvan_platform_test_support)
sorvan_fuzz_group(foundation
    SOURCES tests/foundation/fuzz/LangFileFuzzTarget.cpp
            tests/foundation/fuzz/LangFileRecordFuzzTarget.cpp
            tests/foundation/fuzz/ServerMediaFuzzTarget.cpp
            tests/foundation/fuzz/SettingsFileFuzzTarget.cpp
    INCLUDES tests/foundation tests/foundation/fuzz tests/support
    LINKS sorvan_foundation)
sorvan_fuzz_group(foundation_ui
    SOURCES tests/foundation/fuzz/FontFileFuzzTarget.cpp
    INCLUDES tests/foundation/fuzz tests/support
    LINKS sorvan_foundation_ui)
sorvan_fuzz_group(data
    SOURCES tests/data/fuzz/CfgFileFuzzTarget.cpp
            tests/data/fuzz/DataFileFuzzTargets.cpp
            tests/data/fuzz/FisCooFuzzTargets.cpp
            tests/data/fuzz/SurveyTextFuzzTargets.cpp
    INCLUDES tests/data/fuzz
    LINKS sorvan_data)
sorvan_fuzz_group(output
    SOURCES tests/output/fuzz/LspSetqFuzzTarget.cpp
    INCLUDES tests/output/fuzz tests/support
    LINKS sorvan_output)
sorvan_fuzz_group(program_args
    SOURCES tests/program/fuzz/LaunchArgumentsFuzzTarget.cpp
    LINKS sorvan_program_args)
sorvan_fuzz_group(engine
    SOURCES tests/engine/fuzz/ProfileDataFuzzTarget.cpp
    INCLUDES tests/engine/fuzz tests/support
    LINKS sorvan_engine)
sorvan_fuzz_group(controls_core
    SOURCES tests/controls/core/fuzz/CellTextFuzzTarget.cpp
            tests/controls/core/fuzz/EntryPasteFuzzTarget.cpp
            tests/controls/core/fuzz/GridPasteFuzzTarget.cpp
            tests/controls/core/fuzz/GridTextFuzzTarget.cpp
            tests/controls/core/fuzz/PointsGridLoadFuzzTarget.cpp
    INCLUDES tests/controls/core/fuzz
    LINKS sorvan_controls_core)
sorvan_fuzz_group(controls_xlsx
    SOURCES tests/controls/core/fuzz/SpreadsheetCellsFuzzTarget.cpp
            tests/controls/core/XlsxReadBack.cpp
    INCLUDES tests/controls/core/fuzz tests/controls/core
    LINKS sorvan_controls_core PkgConfig::LIBZIP)
sorvan_fuzz_group(forms_core
    SOURCES tests/forms/fuzz/OmittedCodesFuzzTarget.cpp
            tests/forms/fuzz/CodEditorFuzzTarget.cpp
            tests/forms/fuzz/BandListFuzzTarget.cpp
            tests/forms/fuzz/JoinLayersFuzzTarget.cpp
    INCLUDES tests/forms/fuzz tests/support
    LINKS sorvan_forms_core)
sorvan_fuzz_group(reports
    SOURCES tests/reports/fuzz/RtfWriterFuzzTarget.cpp
    INCLUDES tests/reports tests/reports/fuzz tests/support
    LINKS sorvan_reports)
sorvan_fuzz_group(update
    SOURCES tests/update/fuzz/UpdateFuzzTargets.cpp
    INCLUDES tests/update/fuzz tests/support
    LINKS sorvan_update)

# The harnesses, one line each.
#           harness                group          target function    seed folder
sorvan_fuzz(fuzz_command_line      platform       FuzzCommandLine    tests/platform/fuzz/fuzz_command_line)
sorvan_fuzz(fuzz_message_wire      platform       FuzzMessageWire    tests/platform/fuzz/fuzz_message_wire)
sorvan_fuzz(fuzz_window_entry      platform       FuzzWindowEntry    tests/platform/fuzz/fuzz_window_entry)
sorvan_fuzz(fuzz_dxf_reader        cadhost        FuzzDxfReader      tests/cadhost/fuzz/fuzz_dxf_reader
            MORE_SEEDS tests/cadhost/fuzz/fuzz_dxf_reader_big)
sorvan_fuzz(fuzz_lisp              cadhost_lisp   FuzzLisp           tests/cadhost/fuzz/fuzz_lisp)
sorvan_fuzz(fuzz_code_text         plugin_text    FuzzCodeText       tests/plugin/core/text/fuzz/fuzz_code_text)
sorvan_fuzz(fuzz_alignment         plugin_geometry FuzzAlignment     tests/plugin/geometry/fuzz/fuzz_alignment)
sorvan_fuzz(fuzz_entity_lists      plugin_core    FuzzEntityLists    tests/plugin/core/fuzz/fuzz_entity_lists)
sorvan_fuzz(fuzz_plugin_lines      plugin_core    FuzzPluginLines    tests/plugin/core/fuzz/fuzz_plugin_lines)
sorvan_fuzz(fuzz_point_writers     plugin_core    FuzzPointWriters   tests/plugin/core/fuzz/fuzz_point_writers)
sorvan_fuzz(fuzz_plugin_entities   plugin_core    FuzzPluginEntities tests/plugin/core/fuzz/fuzz_plugin_entities)
sorvan_fuzz(fuzz_plugin_cuix       plugin_core    FuzzPluginCuix     tests/plugin/core/fuzz/fuzz_plugin_cuix)
sorvan_fuzz(fuzz_plugin_terrain    plugin_core    FuzzPluginTerrain  tests/plugin/core/fuzz/fuzz_plugin_terrain)
sorvan_fuzz(fuzz_link_messages     plugin_core    FuzzLinkMessages   tests/plugin/link/fuzz/fuzz_link_messages)
sorvan_fuzz(fuzz_plugin_exchange   plugin_core    FuzzPluginExchange tests/plugin/functions/fuzz/fuzz_plugin_exchange)
sorvan_fuzz(fuzz_exchange_texts    plugin_core    FuzzExchangeTexts  tests/plugin/core/fuzz/fuzz_exchange_texts)
sorvan_fuzz(fuzz_settings_file     foundation     FuzzSettingsFile   tests/foundation/fuzz/fuzz_settings_file)
sorvan_fuzz(fuzz_lang_file         foundation     FuzzLangFile       tests/foundation/fuzz/fuzz_lang_file)
sorvan_fuzz(fuzz_lang_file_record  foundation     FuzzLangFileRecord tests/foundation/fuzz/fuzz_lang_file_record)
sorvan_fuzz(fuzz_server_media      foundation     FuzzServerMedia    tests/foundation/fuzz/fuzz_server_media)
sorvan_fuzz(fuzz_font_file         foundation_ui  FuzzFontFile       tests/foundation/fuzz/fuzz_font_file
            INIT FuzzFontFileInit)
sorvan_fuzz(fuzz_lay_file          data           FuzzLayFile        tests/data/fuzz/fuzz_lay_file)
sorvan_fuzz(fuzz_rub_file          data           FuzzRubFile        tests/data/fuzz/fuzz_rub_file)
sorvan_fuzz(fuzz_cod_file          data           FuzzCodFile        tests/data/fuzz/fuzz_cod_file)
sorvan_fuzz(fuzz_geo_file          data           FuzzGeoCooFile     tests/data/fuzz/fuzz_geo_file)
sorvan_fuzz(fuzz_cfg_file          data           FuzzCfgFile        tests/data/fuzz/fuzz_cfg_file
            INIT FuzzCfgFileInit)
sorvan_fuzz(fuzz_xml_points        data           FuzzXmlPoints      tests/data/fuzz/fuzz_xml_points
            MORE_SEEDS tests/data/fuzz/fuzz_xml_points_big)
sorvan_fuzz(fuzz_instr_lines       data           FuzzInstrLines     tests/data/fuzz/fuzz_instr_lines)
sorvan_fuzz(fuzz_angle_texts       data           FuzzAngleTexts     tests/data/fuzz/fuzz_angle_texts)
sorvan_fuzz(fuzz_coo_text          data           FuzzCooTextFile    tests/data/fuzz/fuzz_coo_text)
sorvan_fuzz(fuzz_coo_xml           data           FuzzCooXmlFile     tests/data/fuzz/fuzz_coo_xml
            MORE_SEEDS tests/data/fuzz/fuzz_coo_xml_big)
sorvan_fuzz(fuzz_coo_instr         data           FuzzCooInstrFile   tests/data/fuzz/fuzz_coo_instr)
sorvan_fuzz(fuzz_lsp_setq          output         FuzzLspSetqLines   tests/output/fuzz/fuzz_lsp_setq)
sorvan_fuzz(fuzz_launch_arguments  program_args   FuzzLaunchArguments tests/program/fuzz/fuzz_launch_arguments)
sorvan_fuzz(fuzz_profile_data      engine         FuzzProfileData    tests/engine/fuzz/fuzz_profile_data
            INIT FuzzProfileDataInit)
sorvan_fuzz(fuzz_cell_text         controls_core  FuzzCellText       tests/controls/core/fuzz/fuzz_cell_text)
sorvan_fuzz(fuzz_entry_paste       controls_core  FuzzEntryPaste     tests/controls/core/fuzz/fuzz_entry_paste)
sorvan_fuzz(fuzz_grid_text         controls_core  FuzzGridText       tests/controls/core/fuzz/fuzz_grid_text)
sorvan_fuzz(fuzz_grid_paste        controls_core  FuzzGridPaste      tests/controls/core/fuzz/fuzz_grid_paste)
sorvan_fuzz(fuzz_points_grid_load  controls_core  FuzzPointsGridLoad tests/controls/core/fuzz/fuzz_points_grid_load)
sorvan_fuzz(fuzz_spreadsheet_cells controls_xlsx  FuzzSpreadsheetCells tests/controls/core/fuzz/fuzz_spreadsheet_cells
            MORE_SEEDS tests/controls/core/fuzz/fuzz_spreadsheet_cells_big)
sorvan_fuzz(fuzz_omitted_codes     forms_core     FuzzOmittedCodes   tests/forms/fuzz/fuzz_omitted_codes)
sorvan_fuzz(fuzz_cod_editor        forms_core     FuzzCodEditor      tests/forms/fuzz/fuzz_cod_editor)
sorvan_fuzz(fuzz_band_list         forms_core     FuzzBandList       tests/forms/fuzz/fuzz_band_list)
sorvan_fuzz(fuzz_join_layers       forms_core     FuzzJoinLayers     tests/forms/fuzz/fuzz_join_layers)
sorvan_fuzz(fuzz_rtf_writer        reports        FuzzRtfWriter      tests/reports/fuzz/fuzz_rtf_writer)
sorvan_fuzz(fuzz_update_reply      update         FuzzUpdateReply    tests/update/fuzz/fuzz_update_reply)
sorvan_fuzz(fuzz_update_archive    update         FuzzUpdateArchive  tests/update/fuzz/fuzz_update_archive)
sorvan_fuzz(fuzz_install_journal   update         FuzzInstallJournal tests/update/fuzz/fuzz_install_journal)

sorvan_fuzz_replays()
