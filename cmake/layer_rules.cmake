# What each layer's code may include and link: the one table that both the configure
# (cmake/layers.cmake: each layer's include root, the link check) and the build-time include
# check (cmake/check_includes.cmake) read.

# The project's folders whose headers a source names by their path from the repository's root
# ("shell/program.h"). An include that starts with one of them is the project's own.
set(KVARIL_PROJECT_FOLDERS game os shell qt win32 web tests bench fuzz)

# The files of a layer that the include check reads: its C and C++ sources and headers.
set(KVARIL_SOURCE_PATTERNS *.cpp *.cc *.cxx *.c *.h *.hh *.hpp *.hxx *.inl *.ipp)

# The layers, bottom up. KVARIL_SEES_<layer>: the project's folders its code may include (its
# own and those below it). KVARIL_HEADERS_<layer>: the kinds of system header it may include
# (below). KVARIL_TOOLKIT_<layer>: the one window toolkit a front end may include and link.
set(KVARIL_LAYERS game os shell qt win32 web)
set(KVARIL_SEES_game game)
set(KVARIL_SEES_os os)
set(KVARIL_SEES_shell game os shell)
set(KVARIL_SEES_qt game os shell qt)
set(KVARIL_SEES_win32 game os shell win32)
set(KVARIL_SEES_web game os shell web)
set(KVARIL_HEADERS_game standard)
set(KVARIL_HEADERS_os standard posix windows_api)
set(KVARIL_HEADERS_shell standard)
set(KVARIL_HEADERS_qt standard)
set(KVARIL_HEADERS_win32 standard)
set(KVARIL_HEADERS_web standard)
set(KVARIL_TOOLKIT_qt qt)
set(KVARIL_TOOLKIT_win32 windows)
set(KVARIL_TOOLKIT_web emscripten)

# The kinds of system header. The C++ standard library (with the C library's headers).
set(KVARIL_HEADER_LIST_standard
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution expected filesystem format forward_list fstream functional
    future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale
    map memory memory_resource mutex new numbers numeric optional ostream print queue random
    ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
    spanstream sstream stack stacktrace stdexcept stop_token streambuf string string_view
    syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
    unordered_set utility valarray variant vector version
    assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h
    signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h
    wctype.h)
# The POSIX system interface (and the BSD file lock), for the system layer's POSIX twin.
set(KVARIL_HEADER_LIST_posix
    aio.h arpa/inet.h dirent.h dlfcn.h fcntl.h fnmatch.h ftw.h glob.h grp.h iconv.h langinfo.h
    libgen.h netdb.h net/if.h netinet/in.h netinet/tcp.h nl_types.h poll.h pthread.h pwd.h
    regex.h sched.h semaphore.h spawn.h strings.h sys/file.h sys/ipc.h sys/mman.h sys/resource.h
    sys/select.h sys/socket.h sys/stat.h sys/statvfs.h sys/time.h sys/times.h sys/types.h
    sys/uio.h sys/un.h sys/utsname.h sys/wait.h syslog.h termios.h unistd.h utime.h)
# The Windows system interface (files, the clock, the free space): only in the system layer's
# Windows twin, the files named *_windows.*. Its window functions stay out all the same, as the
# layer links none of the window libraries.
set(KVARIL_HEADER_LIST_windows_api windows.h io.h)
set(KVARIL_HEADER_FILES_windows_api "_windows\\.[a-z]+$")

# The window toolkits and display systems a front end might bring: how their headers are named
# (a regular expression over the include's name, lower case for the Windows headers, whose names
# Windows does not tell apart by case) and their libraries (over a library's name, lower case,
# without "lib", "-l" and extension). Only the front end whose toolkit it is may include or link
# one; the toolkit-free layers none.
set(KVARIL_TOOLKITS qt windows emscripten gtk sdl wx fltk x11 wayland glfw sfml allegro curses
    opengl efl motif apple imgui)
set(KVARIL_TOOLKIT_HEADERS_qt "^Q[A-Za-z0-9]*$|^Qt[A-Za-z0-9]*/|^q[a-z0-9_]+\\.h$")
set(KVARIL_TOOLKIT_LIBRARIES_qt "^qt[0-9]*")
set(KVARIL_TOOLKIT_HEADERS_windows
    "^(windows|windowsx|winuser|wingdi|winbase|commctrl|commdlg|imm|shellapi|shlobj|shlwapi|shellscalingapi|uxtheme|dwmapi|objbase|ole2|oleacc|richedit|versionhelpers|mmsystem|d2d1|dwrite|gdiplus|io|tchar)\\.h$")
set(KVARIL_TOOLKIT_LIBRARIES_windows
    "^(user32|gdi32|gdiplus|comctl32|comdlg32|imm32|uxtheme|dwmapi|shell32|d2d1|dwrite|msimg32|winmm)$")
set(KVARIL_TOOLKIT_HEADERS_emscripten "^emscripten(\\.h$|/)")
set(KVARIL_TOOLKIT_LIBRARIES_emscripten "\\.js$|^--js-library$|^(embind|html5)$")
set(KVARIL_TOOLKIT_HEADERS_gtk
    "^(gtk|gdk|gtkmm|gdkmm|glib|glibmm|gio|giomm|gobject|cairo|cairomm|pango|pangomm)[-0-9.]*(/|\\.h$)")
set(KVARIL_TOOLKIT_LIBRARIES_gtk
    "^(gtk|gdk|gtkmm|gdkmm|glib|glibmm|gio|giomm|gobject|cairo|cairomm|pango|pangomm)")
set(KVARIL_TOOLKIT_HEADERS_sdl "^SDL[0-9]*(/|\\.h$|_)")
set(KVARIL_TOOLKIT_LIBRARIES_sdl "^sdl[0-9]*")
set(KVARIL_TOOLKIT_HEADERS_wx "^wx/")
set(KVARIL_TOOLKIT_LIBRARIES_wx "^wx")
set(KVARIL_TOOLKIT_HEADERS_fltk "^FL/")
set(KVARIL_TOOLKIT_LIBRARIES_fltk "^fltk")
set(KVARIL_TOOLKIT_HEADERS_x11 "^(X11|xcb|xkbcommon)/")
set(KVARIL_TOOLKIT_LIBRARIES_x11 "^(x11|xcb|xext|xrender|xrandr|xi|xkbcommon|xft|xfixes)($|[-_])")
set(KVARIL_TOOLKIT_HEADERS_wayland "^wayland-.*\\.h$")
set(KVARIL_TOOLKIT_LIBRARIES_wayland "^wayland")
set(KVARIL_TOOLKIT_HEADERS_glfw "^GLFW/")
set(KVARIL_TOOLKIT_LIBRARIES_glfw "^glfw")
set(KVARIL_TOOLKIT_HEADERS_sfml "^SFML/")
set(KVARIL_TOOLKIT_LIBRARIES_sfml "^sfml")
set(KVARIL_TOOLKIT_HEADERS_allegro "^allegro5?/")
set(KVARIL_TOOLKIT_LIBRARIES_allegro "^allegro")
set(KVARIL_TOOLKIT_HEADERS_curses "^(n?cursesw?\\.h$|ncursesw?/)")
set(KVARIL_TOOLKIT_LIBRARIES_curses "^n?cursesw?$")
set(KVARIL_TOOLKIT_HEADERS_opengl "^(GL|GLES[0-9]*|EGL|vulkan)/")
set(KVARIL_TOOLKIT_LIBRARIES_opengl "^(gl|glu|glew|opengl|egl|gles[0-9v]*|vulkan)$")
set(KVARIL_TOOLKIT_HEADERS_efl "^(Elementary|Ecore|Evas)[A-Za-z_]*(\\.h$|/)")
set(KVARIL_TOOLKIT_LIBRARIES_efl "^(elementary|ecore|evas)")
set(KVARIL_TOOLKIT_HEADERS_motif "^Xm/")
set(KVARIL_TOOLKIT_LIBRARIES_motif "^xm$")
set(KVARIL_TOOLKIT_HEADERS_apple "^(Cocoa|AppKit|UIKit)/")
set(KVARIL_TOOLKIT_LIBRARIES_apple "^(cocoa|appkit|uikit)$")
set(KVARIL_TOOLKIT_HEADERS_imgui "^imgui")
set(KVARIL_TOOLKIT_LIBRARIES_imgui "^imgui")
