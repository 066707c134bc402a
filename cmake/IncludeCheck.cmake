# Run as a test: cmake -DSOURCE_DIR=<project> -P IncludeCheck.cmake
# Fails when a folder that shows nothing on screen includes a Qt Widgets or
# Print Support header, or when a Qt-free folder includes any Qt header.
include("${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp"
     "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
     "${SOURCE_DIR}/cadhost/*.h" "${SOURCE_DIR}/cadhost/*.cpp"
     "${SOURCE_DIR}/plugin/*.h" "${SOURCE_DIR}/plugin/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    sorvan_folder_in(SORVAN_ON_SCREEN_FOLDERS "${folder}" on_screen)
    sorvan_folder_in(SORVAN_OFF_SCREEN_FOLDERS "${folder}" off_screen)
    sorvan_folder_in(SORVAN_QT_FREE_FOLDERS "${folder}" qt_free)
    if(on_screen AND NOT off_screen)
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" header "${line}")
        set(header "${CMAKE_MATCH_1}")
        if(qt_free AND header MATCHES "^Q")
            list(APPEND faults "${source}: ${header}")
        elseif(header MATCHES "^(QtWidgets|QtPrintSupport)/"
               OR header MATCHES "^Q(Widget|Application|Dialog|MainWindow|AbstractScrollArea|Label|LineEdit|PushButton|ComboBox|Printer|PrintDialog|MessageBox|Frame|Layout|BoxLayout|GridLayout|Menu|Action|Style|StyleFactory|ProgressBar|ToolTip|CheckBox|RadioButton|SpinBox|ScrollBar|FileDialog|ColorDialog|AbstractButton|ToolButton|ListWidget|TreeWidget|TableWidget|HeaderView|Splitter|TabWidget|GroupBox|StackedWidget|Desktop|ScrollArea|Slider|ListView|TreeView|TableView|TextEdit|PlainTextEdit|DateEdit|DateTimeEdit|DoubleSpinBox|WidgetAction|Shortcut|FontDialog|InputDialog|ProgressDialog|StatusBar|ToolBar|DockWidget|MdiArea|Rubber|RubberBand|PageSetupDialog|PrintPreviewDialog|PrintPreviewWidget|PrinterInfo|StyleOption.*|StylePainter|ProxyStyle|CommonStyle)$")
            list(APPEND faults "${source}: ${header}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Headers outside their layer:\n  ${text}")
endif()
