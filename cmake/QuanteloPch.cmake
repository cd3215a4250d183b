# Precompiled headers: each target family precompiles the headers most of its
# files parse, once per build. QUANTELO_PCH=OFF compiles every file on its own
# includes alone, which shows a file that forgot an include the precompiled set
# happened to give it.
#
# A precompiled header is loaded whole by every file of its target, used or not,
# and that costs time in proportion to its size: the JSON, ICU and asio headers
# stay out, since few files include them (each adds seconds to every other
# file), and so does anything of our own (a change would rebuild everything).
option(QUANTELO_PCH "Precompile the heavy headers of each target" ON)

# The standard headers most files of the library include.
set(QUANTELO_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <functional> <limits> <map> <memory>
    <mutex> <optional> <string> <string_view> <unordered_map> <utility> <vector>)

# Test files are larger: the test framework and the threads and files the tests use.
set(QUANTELO_PCH_TEST ${QUANTELO_PCH_STD} <condition_variable> <filesystem> <set> <thread> <gtest/gtest.h>)

# The Qt headers of the application and its tests.
set(QUANTELO_PCH_QT
    <QApplication> <QImage> <QLabel> <QMainWindow> <QObject> <QPainter> <QPixmap> <QPointer>
    <QString> <QThread> <QTimer>)

# Precompiles the given headers for one target.
function(quantelo_precompile target)
  if(QUANTELO_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Uses the headers another target precompiled: both must compile with the same
# flags and definitions.
function(quantelo_precompile_reuse target from)
  if(QUANTELO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
