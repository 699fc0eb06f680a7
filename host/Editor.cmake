# The editor, a library of its own so that its tests drive it inside their own process. It
# takes the host's shared pieces from the same files as the program; the program links it
# for the edit subcommand.
add_library(quillet_editor STATIC
	AddOnCallLock.cpp
	AddOnImage.cpp
	ColorDragSource.cpp
	ColorPickerWindow.cpp
	ColoringSession.cpp
	DocumentFile.cpp
	DocumentSaver.cpp
	DocumentWindow.cpp
	EditorDemonstration.cpp
	EditCommand.cpp
	EditorSession.cpp
	EditorSettingsWindow.cpp
	EditorTextView.cpp
	TextCopy.cpp
	TextViewColors.cpp
	HostContext.cpp
	HostOutput.cpp
	ArgumentReader.cpp
	LanguageFolder.cpp
	LanguageModule.cpp
	PathPrompt.cpp
	RangePainter.cpp
	SettingsApplication.cpp
	ToolRegistry.cpp
)
target_include_directories(quillet_editor PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillet_editor PUBLIC toolbase kit ${CMAKE_DL_LIBS})
target_link_libraries(quillet PRIVATE quillet_editor)
