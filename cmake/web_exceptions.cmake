# The web build's functions that catch an exception or clean up while one passes (their mangled
# names): the runs that catch a program's end, the owners of what must not outlive a run (the
# host and its listeners, a program's state, an open picture, a temporary file beside a picture
# being saved). In every other function an exception passes without running destructors; the
# few bytes a run leaves that way are not worth a call through the page's script on every call.
# web/check_catching.cmake fails the build when one of these names is no longer defined.
set(ZED_WEB_CATCHING_LIST
  # int zed_web_run(int, const char*)
  zed_web_run
  # int pc::RunWithWebHost(std::string_view, const std::vector<std::string>&, std::string_view,
  #                        const std::function<void()>&)
  _ZN2pc14RunWithWebHostENSt3__217basic_string_viewIcNS0_11char_traitsIcEEEERKNS0_6vectorINS0_12basic_stringIcS3_NS0_9allocatorIcEEEENS7_IS9_EEEES4_RKNS0_8functionIFvvEEE
  # pc::RunResult pc::RunProgram(pc::Machine&, const std::function<void()>&)
  _ZN2pc10RunProgramERNS_7MachineERKNSt3__28functionIFvvEEE
  # void zed::editor::ZEDcellsMain()
  _ZN3zed6editor12ZEDcellsMainEv
  # bool zed::editor::SaveWithBackup(zed::editor::EditorState&)
  _ZN3zed6editor14SaveWithBackupERNS0_11EditorStateE
  # zed::editor::KeepResult zed::editor::KeepRecoveryFile(const EditorState&, const fs::path&)
  _ZN3zed6editor16KeepRecoveryFileERKNS0_11EditorStateERKNSt3__24__fs10filesystem4pathE
  # void zed::viewer::ZEDshowMain()
  _ZN3zed6viewer11ZEDshowMainEv
  # void zed::viewer::RunViewer(zed::viewer::ViewerState&, const zed::viewer::StartupImages&)
  _ZN3zed6viewer9RunViewerERNS0_11ViewerStateERKNS0_13StartupImagesE
  # zed::viewer::ViewRead zed::viewer::ReadViewPicture(zed::viewer::ViewerState&, pc::DosFile&)
  _ZN3zed6viewer15ReadViewPictureERNS0_11ViewerStateERN2pc7DosFileE
)
string(REPLACE ";" "," ZED_WEB_CATCHING "${ZED_WEB_CATCHING_LIST}")
