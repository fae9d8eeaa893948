# Headers that nearly every file of a family includes, parsed once per build
# tree instead of once per file. Only system headers: our own change too often.
set(LUMIO_PCH_CORE
    <algorithm> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QJsonValue> <QList> <QLoggingCategory> <QObject> <QPointer> <QRegularExpression>
    <QSet> <QString> <QStringList> <QTimeZone> <QTimer> <QUrl> <QUuid>
    <QCoro/QCoroTask>)
set(LUMIO_PCH_WIDGETS
    <QApplication> <QColor> <QFontMetricsF> <QHBoxLayout> <QLabel> <QPainter> <QPushButton>
    <QScrollArea> <QVBoxLayout> <QWidget>)
set(LUMIO_PCH_TESTS <QSignalSpy> <QTemporaryDir> <QTest>)

# lumio_precompile(<target> <lists...>): gives the target its own header.
function(lumio_precompile target)
    if(NOT LUMIO_PCH)
        return()
    endif()
    set(headers)
    foreach(list IN LISTS ARGN)
        list(APPEND headers ${${list}})
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# lumio_reuse_precompiled(<target> <from>): takes the header built for <from>,
# which must be compiled with the same options and definitions.
function(lumio_reuse_precompiled target from)
    if(LUMIO_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()

# lumio_batch(<target> [<size>]): with LUMIO_UNITY, compiles the target's
# files in batches (of 16 unless told), each batch one compiler run.
function(lumio_batch target)
    set(size 16)
    if(ARGC GREATER 1)
        set(size ${ARGV1})
    endif()
    if(LUMIO_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
        # File-local types seen by the next file of a batch are no fault.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
