// The DOS file services on Windows semantics: names without regard to case, long and non-ASCII
// names, drive letters, devices, the read-only attribute, files another program holds open,
// reparse points (junctions, symbolic links) and their rule, the safe replacement and its
// temporaries, erase and rename, and the date stamp. Run under Wine by ctest.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/erase_rename.h"
#include "dos/file_stamp.h"
#include "dos/link_rule.h"
#include "dos/open_failure.h"
#include "dos/reparse_rule.h"
#include "dos/safe_write.h"
#include "dos/user_state.h"
#include "dos/windows_files.h"
#include "dos/working_directory.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using pc::OpenFailure;

// Gives each test a scratch directory `dir` and two routes to its files. Read and Replace take a
// DOS name in code page 866 and go through the services being tested, while At, Attributes and
// Hold take a UTF-8 name and go to Windows itself. A test can so prepare a file by one route and
// check it by the other.
class WindowsFiles : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  WindowsFiles() : ScratchDirectory("zed-win") {}

  // Reads the DOS name `name` below the scratch directory; nothing when it does not open.
  std::optional<std::string> Read(std::string_view name, OpenFailure* why = nullptr) {
    // `why` is written only when the open fails and otherwise keeps the caller's value. An empty
    // file that opens gives an empty string, not nullopt.
    pc::DosFile f;
    if (!f.OpenForReading(dir, name)) {
      if (why) *why = f.openFailure();
      return std::nullopt;
    }
    std::string bytes;
    while (const auto b = f.ReadByte()) bytes += static_cast<char>(*b);
    EXPECT_TRUE(f.Close());
    return bytes;
  }
  bool Replace(std::string_view name, const std::string& bytes, pc::WriteRefusal* why = nullptr) {
    // PutInPlace runs only if Write succeeded, and the refusal is read after either step. `r` ends
    // with this function, so a temporary it still owned is gone before the caller lists the
    // directory.
    pc::FileReplacement r;
    const bool ok = r.Write(dir, name, [&](pc::DosFile& f) { f.WriteText(bytes); }) && r.PutInPlace();
    if (why) *why = r.refusal();
    return ok;
  }
  fs::path At(std::string_view utf8) const { return dir / pc::windows::PathOfUtf8(utf8); }
  DWORD Attributes(std::string_view utf8) const {
    return ::GetFileAttributesW(pc::windows::ApiPath(At(utf8)).c_str());
  }
  // Holds the file open as another program would, sharing only what `share` lets others do.
  pc::windows::Handle Hold(std::string_view utf8, DWORD access, DWORD share) const {
    // The file is held only while the returned handle lives, so callers keep it in a named
    // variable. A failed open gives an invalid handle, which would hold nothing.
    return pc::windows::Handle(::CreateFileW(pc::windows::ApiPath(At(utf8)).c_str(), access, share, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }
};

// A name nested deeper than Windows' old 260-character limit.
std::string LongName() {
  std::string name;
  // Six directories of 50 letters and a separator make 306 characters, and PIC.ZED brings it to
  // 313, past 260 even before the scratch directory is put in front. Each single name stays well
  // under the 255 that a file system allows.
  for (int i = 0; i < 6; ++i) name += std::string(50, static_cast<char>('A' + i)) + "\\";
  return name + "PIC.ZED";
}

TEST_F(WindowsFiles, NamesOpenWhateverTheirCaseLengthOrAlphabet) {
  struct Case {
    const char* what;
    std::string onDisk;  // UTF-8, below the scratch directory
    std::string typed;   // code page 866, as the programs pass it
  };
  // Upper case here against lower case on disk: matching has to fold Cyrillic letters too, after
  // the conversion from code page 866.
  const std::string cyrillicTyped = pc::Utf8ToCp866("ПИК.ZED");
  const std::vector<Case> cases = {
      {"lower case on disk", "pic.zed", "PIC.ZED"},
      {"mixed case typed", "PIC.ZED", "Pic.Zed"},
      {"Cyrillic, other case", "пик.zed", cyrillicTyped},
      {"in a directory, forward slash", "sub/in.zed", "SUB/IN.ZED"},
      {"past 260 characters", [] {
         std::string p = LongName();
         for (char& c : p) c = c == '\\' ? '/' : c;
         return p;
       }(), LongName()},
  };
  for (const Case& c : cases) {
    // The files pile up in one directory. The second case's PIC.ZED is the first case's pic.zed to
    // Windows, so it is rewritten under its old spelling, and the list at the end has one entry
    // for both.
    Put(c.onDisk, std::string("bytes of ") + c.what);
    EXPECT_EQ(Read(c.typed), std::string("bytes of ") + c.what) << c.what;
    EXPECT_TRUE(Replace(c.typed, "new")) << c.what;
    EXPECT_EQ(Get(c.onDisk), "new") << c.what;
  }
  // Replaced under another case, the file keeps the spelling it had; nothing else is left.
  EXPECT_EQ(List(), (std::set<std::string>{"pic.zed", "пик.zed", "sub", std::string(50, 'A')}));
}

TEST_F(WindowsFiles, ADriveLetterIsADriveAndALeadingSeparatorItsRoot) {
  Put("d.zed", "on the drive");
  const std::string whole = pc::windows::Utf8OfPath(dir / L"D.ZED");  // "C:\...\D.ZED"
  // The substr(2) below cuts off exactly the drive letter and its colon, so the scratch path has
  // to begin with them.
  ASSERT_EQ(whole[1], ':');
  EXPECT_EQ(Read(pc::Utf8ToCp866(whole)), "on the drive");
  EXPECT_EQ(Read(pc::Utf8ToCp866(whole.substr(2))), "on the drive");  // "\...\D.ZED": this drive's root
  // Only the resolved path is compared, so neither the drive nor the server need exist. A name
  // with its own drive must not get `dir` put in front, and two leading separators must not be
  // taken for the root of the current drive.
  EXPECT_EQ(pc::ResolveDosPath(dir, "X:PIC.ZED"), fs::path(L"X:PIC.ZED"));
  EXPECT_EQ(pc::ResolveDosPath(dir, "\\\\server\\share\\P.ZED"), fs::path(L"\\\\server\\share\\P.ZED"));
}

TEST_F(WindowsFiles, OnlyAFileOnADiskOpensAndEachRefusalSaysWhy) {
  std::filesystem::create_directory(At("DIR"));
  Put("busy.zed", "being written");
  // This handle lets others read, yet BUSY.ZED is refused below: Windows also checks the
  // newcomer's sharing against the access already granted, and a reader that does not share
  // writing cannot join an open writer.
  const pc::windows::Handle writer = Hold("busy.zed", GENERIC_WRITE, FILE_SHARE_READ);
  ASSERT_TRUE(writer.Valid());
  struct Case {
    const char* name;
    OpenFailure why;
  };
  // A missing directory is reported like a missing file, and a device name stays a device with an
  // extension added, as nul.zed shows.
  const Case cases[] = {
      {"MISSING.ZED", OpenFailure::NoSuchFile},     {"NOWHERE\\PIC.ZED", OpenFailure::NoSuchFile},
      {"DIR", OpenFailure::IsADirectory},           {"NUL", OpenFailure::NotARegularFile},
      {"nul.zed", OpenFailure::NotARegularFile},    {"CON", OpenFailure::NotARegularFile},
      {"COM1", OpenFailure::NotARegularFile},       {"BUSY.ZED", OpenFailure::InUse},
  };
  for (const Case& c : cases) {
    // Starts as None, which no case expects, so a name that opened by mistake fails on the reason
    // too.
    OpenFailure why = OpenFailure::None;
    EXPECT_EQ(Read(c.name, &why), std::nullopt) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  EXPECT_EQ(pc::WhyNotReadable(OpenFailure::InUse, 0), "is open in another program");
  // A reader that lets others read does not keep the programs from reading.
  Put("shared.zed", "read by two");
  const pc::windows::Handle reader = Hold("shared.zed", GENERIC_READ, FILE_SHARE_READ);
  EXPECT_EQ(Read("SHARED.ZED"), "read by two");
}

TEST_F(WindowsFiles, TheReadOnlyAttributeRefusesEveryWriteAndTheErase) {
  Put("ro.zed", "kept");
  ASSERT_TRUE(::SetFileAttributesW(pc::windows::ApiPath(At("ro.zed")).c_str(), FILE_ATTRIBUTE_READONLY));
  pc::WriteRefusal why{};
  EXPECT_FALSE(Replace("RO.ZED", "lost", &why));
  EXPECT_EQ(why, pc::WriteRefusal::ReadOnly);
  // Create writes to the name directly, without a temporary, so the attribute has to stop it
  // separately from the replacement above.
  pc::DosFile f;
  EXPECT_FALSE(f.Create(dir, "RO.ZED"));
  // False means that the file is still there; a name that was never there gives true, as the erase
  // test below shows.
  EXPECT_FALSE(pc::ErasePathIfThere(At("ro.zed")));
  EXPECT_EQ(Get("ro.zed"), "kept");
  EXPECT_EQ(List(), (std::set<std::string>{"ro.zed"}));  // no temporary left
  ::SetFileAttributesW(pc::windows::ApiPath(At("ro.zed")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFiles, AReplacementRefusedLeavesTheTargetAndNoTemporary) {
  // A directory with a picture's name: it exists, but no file may take its place.
  std::filesystem::create_directory(At("A.ZED"));
  Put("held.zed", "held open");
  // Reading is shared but deleting is not, and Windows needs the latter to put another file in the
  // place of this one.
  const pc::windows::Handle holder = Hold("held.zed", GENERIC_READ, FILE_SHARE_READ);  // no FILE_SHARE_DELETE
  ASSERT_TRUE(holder.Valid());
  struct Case {
    const char* name;
    pc::WriteRefusal why;
  };
  const Case cases[] = {
      {"A.ZED", pc::WriteRefusal::NotAFile},
      {"NUL", pc::WriteRefusal::NotAFile},
      {"aux.png", pc::WriteRefusal::NotAFile},
      {"HELD.ZED", pc::WriteRefusal::InUse},
      {"MISSING\\P.ZED", pc::WriteRefusal::Failed},
  };
  for (const Case& c : cases) {
    pc::WriteRefusal why{};
    EXPECT_FALSE(Replace(c.name, "new", &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  EXPECT_EQ(Get("held.zed"), "held open");
  // One check for all the cases: had any refused replacement left its temporary, it would be
  // listed here.
  EXPECT_EQ(List(), (std::set<std::string>{"A.ZED", "held.zed"}));
}

TEST_F(WindowsFiles, AReplacedFileKeepsItsAttributesAndTheStepsApartWaitForPutInPlace) {
  Put("keep.zed", "old");
  const std::wstring api = pc::windows::ApiPath(At("keep.zed"));
  ASSERT_TRUE(::SetFileAttributesW(api.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  pc::FileReplacement r;
  // Write fills only the temporary. Until PutInPlace the target holds its old bytes, so a failure
  // between the two steps costs nothing.
  ASSERT_TRUE(r.Write(dir, "KEEP.ZED", [](pc::DosFile& f) { f.WriteText("new"); }));
  EXPECT_EQ(Get("keep.zed"), "old");
  EXPECT_TRUE(fs::exists(r.temporary()));
  ASSERT_TRUE(r.PutInPlace());
  EXPECT_EQ(Get("keep.zed"), "new");
  // Only the hidden attribute is checked, since Windows sets the archive attribute by itself on a
  // file that is written.
  EXPECT_TRUE(::GetFileAttributesW(api.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // Dropped before PutInPlace, a replacement removes only its temporary.
  {
    // The inner block matters: the temporary is removed when `dropped` is destroyed, which has to
    // happen before the directory is listed.
    pc::FileReplacement dropped;
    ASSERT_TRUE(dropped.Write(dir, "KEEP.ZED", [](pc::DosFile& f) { f.WriteText("never"); }));
  }
  EXPECT_EQ(Get("keep.zed"), "new");
  EXPECT_EQ(List(), (std::set<std::string>{"keep.zed"}));
}

TEST_F(WindowsFiles, TheNextWriteRemovesOnlyTemporariesOfProcessesThatAreGone) {
  // A process id no running process has: one of a process that has just ended.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into its command line, so it gets a string's own buffer and not a
  // literal.
  std::wstring command = L"cmd.exe /c exit 0";
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &si, &pi));
  ::WaitForSingleObject(pi.hProcess, 10000);
  const DWORD gone = pi.dwProcessId;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  const std::string mine = std::to_string(::GetCurrentProcessId());
  // A temporary is named after its target, then the process id, a number and .tmp: for process
  // 1234 it is .P.ZED.1234.0.tmp. The id tells whether its writer still runs.
  Put(".P.ZED." + std::to_string(gone) + ".0.tmp", "left by a killed editor");
  Put(".P.ZED." + mine + ".7.tmp", "this process's own");
  Put(".P.ZED.x.0.tmp", "not of that form");
  ASSERT_TRUE(Replace("P.ZED", "picture"));
  // Only the dead process's file has gone. A live process may still need its temporary, and a name
  // whose id is no number might be anybody's file.
  EXPECT_EQ(List(), (std::set<std::string>{"P.ZED", ".P.ZED." + mine + ".7.tmp", ".P.ZED.x.0.tmp"}));
}

// Windows' reparse points, made as a user makes them (mklink /J, mklink).
bool MakeJunction(const fs::path& at, const fs::path& to) {
  // A junction is an ordinary empty directory that is then given reparse data, so the directory
  // has to be made first.
  if (!::CreateDirectoryW(pc::windows::ApiPath(at).c_str(), nullptr)) return false;
  // Windows opens a directory only with FILE_FLAG_BACKUP_SEMANTICS; FILE_FLAG_OPEN_REPARSE_POINT
  // addresses the entry itself and not what it leads to.
  pc::windows::Handle h(::CreateFileW(pc::windows::ApiPath(at).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return false;
  const std::wstring target = L"\\??\\" + fs::absolute(to).native();
  const std::wstring print = fs::absolute(to).native();
  // An 8-byte header, four 16-bit offsets and lengths, then both names, each with a terminator.
  // The vector starts zeroed, which supplies the terminators and the reserved field. For C:\t\real
  // the names have 13 and 9 characters, so the buffer is 16 + 24 * 2 = 64 bytes.
  std::vector<unsigned char> buf(8 + 8 + (target.size() + print.size() + 2) * sizeof(wchar_t));
  auto* words = reinterpret_cast<USHORT*>(buf.data());
  *reinterpret_cast<ULONG*>(buf.data()) = IO_REPARSE_TAG_MOUNT_POINT;
  // The data length leaves out the 8-byte header: 56 in the example of 64 bytes.
  words[2] = static_cast<USHORT>(buf.size() - 8);
  words[4] = 0;
  words[5] = static_cast<USHORT>(target.size() * sizeof(wchar_t));
  // Offsets and lengths are in bytes, counted from the start of the names, and lengths leave out
  // the terminator. In the example the first name has length 26, and the second starts at 28 with
  // length 18.
  words[6] = static_cast<USHORT>((target.size() + 1) * sizeof(wchar_t));
  words[7] = static_cast<USHORT>(print.size() * sizeof(wchar_t));
  auto* names = reinterpret_cast<wchar_t*>(buf.data() + 16);
  std::copy(target.begin(), target.end(), names);
  std::copy(print.begin(), print.end(), names + target.size() + 1);
  DWORD got = 0;
  return ::DeviceIoControl(h.Get(), FSCTL_SET_REPARSE_POINT, buf.data(), static_cast<DWORD>(buf.size()), nullptr,
                           0, &got, nullptr) != 0;
}

TEST_F(WindowsFiles, AJunctionOnTheWayIsFollowedAndErasedAsAnEntryOfItsOwn) {
  Put("real/pic.zed", "through the junction");
  if (!MakeJunction(At("J"), At("real"))) GTEST_SKIP() << "this system makes no junctions (Wine 8 does not)";
  EXPECT_TRUE(pc::MayFollowLink(At("J")));  // our own, in our own directory
  EXPECT_EQ(Read("J\\PIC.ZED"), "through the junction");
  EXPECT_TRUE(Replace("J\\PIC.ZED", "replaced through it"));
  EXPECT_EQ(Get("real/pic.zed"), "replaced through it");
  // Erasing the junction takes away the entry alone; the file behind it must survive, or erasing a
  // link would destroy somebody's pictures.
  EXPECT_TRUE(pc::ErasePathIfThere(At("J")));
  EXPECT_EQ(Get("real/pic.zed"), "replaced through it");
  EXPECT_FALSE(pc::ErasePathIfThere(At("real")));  // a directory stays
}

TEST_F(WindowsFiles, ASymbolicLinkIsWrittenThroughAndStays) {
  Put("store/pic.zed", "old");
  // Wine 8 says it made the link and makes none.
  if (!::CreateSymbolicLinkW(pc::windows::ApiPath(At("PIC.ZED")).c_str(), L"store\\pic.zed",
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      Attributes("PIC.ZED") == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "this user may not make symbolic links here (no developer mode, or Wine)";
  ASSERT_TRUE(Attributes("PIC.ZED") & FILE_ATTRIBUTE_REPARSE_POINT);
  // The link's target is relative, so it is resolved against the directory that holds the link,
  // not the current one.
  EXPECT_EQ(pc::FollowLinksByRule(At("PIC.ZED")), At("PIC.ZED").parent_path() / L"store\\pic.zed");
  EXPECT_TRUE(Replace("PIC.ZED", "new"));
  EXPECT_EQ(Get("store/pic.zed"), "new");
  EXPECT_TRUE(Attributes("PIC.ZED") & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(ReparseRule, OnlySharedDirectoriesHoldReparsePointsThatAreNotFollowed) {
  // Two accounts that differ only in their last number, and the well-known Administrators group.
  // The rule gets its identities as arguments, so no real accounts or files are needed.
  const std::wstring me = L"S-1-5-21-1-2-3-1001", other = L"S-1-5-21-1-2-3-1002", admins = L"S-1-5-32-544";
  struct Case {
    const char* what;
    std::wstring owner;
    pc::ReparseDirectory dir;
    bool followed;
  };
  // The directory's values are its owner, whether others may add entries, and whether they may
  // also remove them. A reparse point is refused only where others may add but not remove, and its
  // owner is neither the user nor the directory's owner; an unknown owner counts as a stranger.
  const Case cases[] = {
      {"mine in a shared directory", me, {admins, true, false}, true},
      {"another's in a shared directory", other, {admins, true, false}, false},
      {"the directory owner's in it", admins, {admins, true, false}, true},
      {"another's where nobody else may add", other, {me, false, false}, true},
      {"another's where anybody may also remove", other, {admins, true, true}, true},
      {"owner unknown in a shared directory", L"", {L"", true, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::ReparsePointMayBeFollowed(c.owner, c.dir, me), c.followed) << c.what;
}

TEST_F(WindowsFiles, EraseAndRenameNeverReplaceAndRefuseDirectories) {
  Put("a.zed", "a");
  Put("b.zed", "b");
  fs::create_directory(At("D"));
  // RenameFile and EraseFile take a bare name and no directory, so the scratch directory has to be
  // the working directory until the test ends.
  const pc::WorkingDirectoryScope here(dir);
  EXPECT_FALSE(pc::RenameFile("A.ZED", "B.ZED"));
  // The same existing target in another letter case, which must not slip past the check either.
  EXPECT_FALSE(pc::RenameFile("A.ZED", "b.ZED"));
  EXPECT_FALSE(pc::RenameFile("MISSING.ZED", "C.ZED"));
  EXPECT_TRUE(pc::RenameFile("A.ZED", "C.ZED"));
  EXPECT_EQ(Get("C.ZED"), "a");
  EXPECT_FALSE(pc::EraseFile("D"));
  EXPECT_FALSE(pc::EraseFile("MISSING.ZED"));
  EXPECT_TRUE(pc::EraseFile("b.zed"));
  // Here a missing file counts as success, since the wanted state is reached, whereas EraseFile
  // above reports it as a failure.
  EXPECT_TRUE(pc::ErasePathIfThere(At("MISSING.ZED")));
  // Linking adds a second name and keeps the first, so both are listed below; like the rename, it
  // will not take a name in use.
  EXPECT_TRUE(pc::LinkPath(At("C.ZED"), At("C.BAK")));
  EXPECT_FALSE(pc::LinkPath(At("C.ZED"), At("C.BAK")));
  EXPECT_EQ(List(), (std::set<std::string>{"C.ZED", "C.BAK", "D"}));
}

TEST_F(WindowsFiles, TheStampIsTheLastWriteInLocalTime) {
  Put("s.zed", "x");
  // The third value is the day of the week, which the conversion ignores, so this is 5 March 1996,
  // 09:07:04. The seconds are even because a DOS stamp counts them in steps of two.
  SYSTEMTIME local{1996, 3, 0, 5, 9, 7, 4, 0};
  SYSTEMTIME utc{};
  FILETIME written{};
  // Windows stores file times in UTC. Converting from local time first makes the expected stamp
  // hold in whatever time zone the test runs.
  ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
  ASSERT_TRUE(::SystemTimeToFileTime(&utc, &written));
  {
    // The inner block closes this handle before the file is opened for reading.
    pc::windows::Handle h = Hold("s.zed", FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(::SetFileTime(h.Get(), nullptr, nullptr, &written));
  }
  pc::DosFile f;
  ASSERT_TRUE(f.OpenForReading(dir, "S.ZED"));
  EXPECT_EQ(pc::UnpackFileStamp(f.Stamp()), (pc::DosDateTime{1996, 3, 5, 9, 7, 4}));
  EXPECT_EQ(f.Length(), 1);
}

TEST_F(WindowsFiles, TheUsersStateIsKeptInItsLocalApplicationData) {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(pc::UserStateDirectory(), fs::path(local));
  std::string why;
  // Neither of the two directories exists yet, so the parent has to be made as well.
  const fs::path made = dir / L"state" / L"zedcells";
  EXPECT_TRUE(pc::MakePrivateDirectory(made, why)) << why;
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_TRUE(pc::MakePrivateDirectory(made, why)) << why;  // there already
  Put("file", "not a directory");
  // A regular file stands where a parent directory is needed, so nothing can be made below it, and
  // the reason has to say so.
  EXPECT_FALSE(pc::MakePrivateDirectory(dir / L"file" / L"zedcells", why));
  EXPECT_NE(why.find("not a directory"), std::string::npos) << why;
}

}  // namespace
