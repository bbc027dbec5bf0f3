// Shared directories and other users' files, on the real file system: the editor and zedconv
// run as an ordinary user (and as root) while another user has planted links or owns the files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/save_picture.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/other_user.h"
#include "tests/support/path_shapes.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using editor_test::CellCenter;
using testing_support::kPlanterUid;
using testing_support::kVictimUid;

constexpr const char* kPicture = "500/300 ";
constexpr const char* kClipboard = "2000/200 ";
constexpr const char* kClipboardTitle = "ZEDcells 256 colors picture, ver 2.1";
const std::string kProfile = "the victim's own file\n";
const std::string kTheirs = "the planter's picture";

std::string Tones(const pc::HeadlessHost& host) {
  std::string all;
  for (const pc::ToneRecord& t : host.tones())
    all += std::to_string(t.hz) + "/" + std::to_string(t.ms) + " ";
  return all;
}

// What the editor did as one user: its tones, the name it ended with.
struct Outcome {
  std::string tones;
  std::string fileName;
};

Outcome AsUser(uid_t uid, const std::function<Outcome()>& body) {
  const auto r = testing_support::RunAsUser(uid, [&] {
    const Outcome o = body();
    return o.tones + "|" + o.fileName;
  });
  if (!r) {
    ADD_FAILURE() << "the run as user " << uid << " did not come back";
    return {"(none)", ""};
  }
  const std::size_t bar = r->find('|');
  return {r->substr(0, bar), r->substr(bar + 1)};
}

// The whole editor as `uid`, started in `where` with `args`, until its script is used up.
Outcome Editor(uid_t uid, const fs::path& where, const pc::InputScript& script,
               std::vector<std::string> args = {}) {
  return AsUser(uid, [&] {
    editor_test::EditorRun run(script);
    run.machine.workingDirectory() = where;
    run.machine.args() = args;
    run.Run(editor_test::RunEnd::Either);
    return Outcome{Tones(run.host), run.state->FileName};
  });
}

// Save (R) of a picture named `fileName`, as `uid`, in `where`.
Outcome Save(uid_t uid, const fs::path& where, const std::string& fileName) {
  return AsUser(uid, [&] {
    testing_support::Rig rig;
    rig.machine.workingDirectory() = where;
    auto s = editor_test::StateOfSize(2, 2);
    s->FileName = fileName;
    editor_test::InGraphics(rig, [&] { zed::editor::SaveWithBackup(*s); });
    return Outcome{Tones(rig.host), s->FileName};
  });
}

// The layout below the scratch directory, as root made it:
//   home/    the victim's own directory: profile, secret.zed (a picture), clip (a clipboard)
//   shared/  root's, mode 1777 like /tmp: anyone writes, only owners remove
//   open/    root's, mode 0777: anyone writes and removes
class SharedDirectory : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  SharedDirectory() : ScratchDirectory("zed-shared") {}

  void SetUp() override {
    if (!testing_support::CanSwitchUsers())
      GTEST_SKIP() << "only root can act as the two ordinary users these cases need";
    fs::permissions(dir, fs::perms(0755));
    if (!testing_support::UserCanReach(kVictimUid, dir, X_OK))
      GTEST_SKIP() << "an ordinary user cannot reach " << dir << " (a private TMPDIR?)";
    Put("home/profile", kProfile);
    Put("home/secret.zed", testing_support::PictureFile(1, 1, "\x05"));
    Put("home/clip", testing_support::PictureFile(1, 1, "\x06"));
    Own("home", kVictimUid);
    for (const char* f : {"home/profile", "home/secret.zed", "home/clip"}) Own(f, kVictimUid);
    fs::permissions(dir / "home/secret.zed", fs::perms(0600));
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", fs::perms(01777));
    fs::create_directory(dir / "open");
    fs::permissions(dir / "open", fs::perms(0777));
  }

  void Own(const std::string& rel, uid_t uid) const {
    ASSERT_EQ(::lchown((dir / rel).c_str(), uid, static_cast<gid_t>(uid)), 0) << rel;
  }
  void Plant(const std::string& link, const std::string& target, uid_t owner) const {
    fs::create_symlink(target, dir / link);
    Own(link, owner);
  }
  uid_t Owner(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::lstat((dir / rel).c_str(), &st), 0) << rel;
    return st.st_uid;
  }

  Outcome Editor(uid_t uid, const std::string& where, const pc::InputScript& script,
                 std::vector<std::string> args = {}) const {
    return ::Editor(uid, dir / where, script, std::move(args));
  }
  Outcome Save(uid_t uid, const std::string& where, const std::string& fileName) const {
    return ::Save(uid, dir / where, fileName);
  }
};

pc::InputScript Keys(const std::string& text) {
  pc::InputScript script;
  script.Type(text);
  return script;
}

pc::InputScript Cut() {
  pc::InputScript script;
  script.MoveTo(CellCenter(1), CellCenter(1)).Extended(pc::scan::F9);
  script.MoveTo(CellCenter(2), CellCenter(2)).Extended(pc::scan::F9);
  return script;
}

pc::InputScript Paste() {
  pc::InputScript script;
  script.Extended(pc::scan::F5);
  return script;
}

bool IsPicture(const std::string& bytes) { return bytes.starts_with("ZEDcells 256 colors picture"); }

// Another user's link in a sticky, world-writable directory leads nowhere: no write goes through
// it and no read comes from it, for an ordinary user as for root; the operation fails with its
// own tone and the link and the file it points to stay as they were.
TEST_F(SharedDirectory, AnotherUsersLinkIsNeitherFollowedForWritingNorForReading) {
  struct Case {
    const char* what;
    const char* link;    // in shared/, made by the planter
    const char* target;  // where it leads
    std::function<Outcome(uid_t)> run;
    const char* tones;
  };
  const Case cases[] = {
      {"a cut", "ZEDCELLS.TMP", "../home/profile",
       [&](uid_t u) { return Editor(u, "shared", Cut()); }, kClipboard},
      {"Save As", "PIC.ZED", "../home/profile",
       [&](uid_t u) { return Editor(u, "shared", Keys("spic\r")); }, kPicture},
      {"Save", "PIC.ZED", "../home/profile", [&](uid_t u) { return Save(u, "shared", "PIC.ZED"); },
       kPicture},
      {"Load As", "PIC.ZED", "../home/secret.zed",
       [&](uid_t u) { return Editor(u, "shared", Keys("lpic\r")); }, kPicture},
      {"the start-up file", "PIC.ZED", "../home/secret.zed",
       [&](uid_t u) { return Editor(u, "shared", Keys(""), {"PIC.ZED"}); }, kPicture},
      {"a paste", "ZEDCELLS.TMP", "../home/clip",
       [&](uid_t u) { return Editor(u, "shared", Paste()); }, kClipboard},
  };
  for (const uid_t user : {kVictimUid, uid_t{0}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (user == 0 ? ", as root" : ", as the victim"));
      fs::remove_all(dir / "shared");
      fs::create_directory(dir / "shared");
      fs::permissions(dir / "shared", fs::perms(01777));
      Plant(std::string("shared/") + c.link, c.target, kPlanterUid);
      const std::string before = Get(std::string("shared/") + c.target);
      const Outcome o = c.run(user);
      EXPECT_EQ(o.tones, c.tones);
      if (std::string(c.what) != "Save") {
        EXPECT_EQ(o.fileName, "");
      }
      EXPECT_TRUE(fs::is_symlink(dir / "shared" / c.link));
      EXPECT_EQ(List("shared"), std::set<std::string>{c.link}) << "nothing new beside the link";
      EXPECT_EQ(Get(std::string("shared/") + c.target), before);
      EXPECT_EQ(Owner(std::string("shared/") + c.target), kVictimUid);
    }
  }
}

// The links the rule lets through are written through as ever, and stay: the user's own, the
// shared directory's owner's, and anyone's where the directory is not sticky.
TEST_F(SharedDirectory, LinksTheRuleAllowsAreWrittenThrough) {
  struct Case {
    const char* what;
    const char* where;
    uid_t linkOwner;
  } const cases[] = {
      {"the user's own link in the shared directory", "shared", kVictimUid},
      {"the directory owner's link", "shared", 0},
      {"another user's link in a directory without the sticky bit", "open", kPlanterUid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("home/profile", kProfile);
    Own("home/profile", kVictimUid);
    const std::string link = std::string(c.where) + "/PIC.ZED";
    fs::remove(dir / link);
    Plant(link, "../home/profile", c.linkOwner);
    const Outcome o = Editor(kVictimUid, c.where, Keys("spic\r"));
    EXPECT_EQ(o.tones, "");
    EXPECT_EQ(o.fileName, "PIC.ZED");
    EXPECT_TRUE(fs::is_symlink(dir / link));
    EXPECT_TRUE(IsPicture(Get("home/profile")));
    EXPECT_EQ(Owner("home/profile"), kVictimUid);
  }
}

// Another user's file is never replaced by one the saver owns: where the saver may not write it
// (its mode), or may write it but cannot give the new one its owner, it stays as it was. Root
// may write it and keeps its owner.
TEST_F(SharedDirectory, AnotherUsersFileIsNotTakenOver) {
  struct Case {
    const char* what;
    const char* where;
    const char* file;
    unsigned mode;
    uid_t saver;
    std::function<Outcome(uid_t)> run;
    const char* tones;  // empty: replaced, keeping its owner and mode
  };
  const auto saveAs = [&](const char* where) {
    return [this, where](uid_t u) { return Editor(u, where, Keys("spic\r")); };
  };
  const Case cases[] = {
      {"Save As over a file the victim may not write", "open", "PIC.ZED", 0644, kVictimUid,
       saveAs("open"), kPicture},
      {"Save As over a file anyone may write", "open", "PIC.ZED", 0666, kVictimUid, saveAs("open"),
       kPicture},
      {"Save As over a read-only file", "open", "PIC.ZED", 0444, kVictimUid, saveAs("open"),
       kPicture},
      {"Save over a file anyone may write, in the shared directory", "shared", "PIC.ZED", 0666,
       kVictimUid, [&](uid_t u) { return Save(u, "shared", "PIC.ZED"); }, kPicture},
      {"a cut over another user's clipboard anyone may write", "open", "ZEDCELLS.TMP", 0666,
       kVictimUid, [&](uid_t u) { return Editor(u, "open", Cut()); }, kClipboard},
      {"root's Save As keeps the owner", "open", "PIC.ZED", 0644, 0, saveAs("open"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* d : {"open", "shared"})
      for (const auto& e : fs::directory_iterator(dir / d)) fs::remove_all(e.path());
    const std::string file = std::string(c.where) + "/" + c.file;
    Put(file, kTheirs);
    Own(file, kPlanterUid);
    fs::permissions(dir / file, fs::perms(c.mode));
    const Outcome o = c.run(c.saver);
    EXPECT_EQ(o.tones, c.tones);
    EXPECT_EQ(Owner(file), kPlanterUid);
    EXPECT_EQ(fs::status(dir / file).permissions(), fs::perms(c.mode));
    EXPECT_EQ(List(c.where), std::set<std::string>{c.file}) << "no backup, no temporary";
    if (std::string(c.tones).empty()) {
      EXPECT_TRUE(IsPicture(Get(file)));
    } else {
      EXPECT_EQ(Get(file), kTheirs);
    }
  }
}

// The user's own file in a group the user is not in: the owner is kept, and the group, which
// only root could give, becomes the user's. The file is saved all the same.
TEST_F(SharedDirectory, TheUsersOwnFileOfAnotherGroupIsSaved) {
  Put("home/PIC.ZED", kTheirs);
  ASSERT_EQ(::lchown((dir / "home/PIC.ZED").c_str(), kVictimUid, kPlanterUid), 0);
  fs::permissions(dir / "home/PIC.ZED", fs::perms(0664));
  const Outcome o = Editor(kVictimUid, "home", Keys("spic\r"));
  EXPECT_EQ(o.tones, "");
  EXPECT_TRUE(IsPicture(Get("home/PIC.ZED")));
  EXPECT_EQ(Owner("home/PIC.ZED"), kVictimUid);
  EXPECT_EQ(fs::status(dir / "home/PIC.ZED").permissions(), fs::perms(0664));
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::map<std::string, std::string> Contents(const testing_support::SharedLayout& layout) {
  std::map<std::string, std::string> files;
  for (const std::string& name : layout.List("home/docs")) files[name] = layout.Get("home/docs/" + name);
  return files;
}

// Every read and write of the editor, through every shape of path (path_shapes.h), as the user
// in the shared directory: another user's link refuses the command with its own tone wherever
// it stands on the way, and nothing changes in the user's folder or beside the links; the links
// the rule allows are taken. Names typed in the name field, and the clipboard's, cannot hold a
// directory: there the working directory is reached through the links.
TEST(SharedDirectoryShapes, EveryReadAndWriteOfTheEditorJudgesEveryLinkOnTheWay) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can act as the two users";
  struct Op {
    const char* what;
    const char* file;  // in home/docs
    bool byName;       // the name holds the shape's directory part; else the working directory
    std::function<Outcome(uid_t, const fs::path&, const std::string&)> run;
    const char* failTones;
    bool needsTheFile, writes;
    std::function<std::string(const std::string&)> nameAfter;  // given the name; empty: not looked at
  };
  const auto none = [](const std::string&) { return std::string(); };
  const auto pic = [](const std::string&) { return std::string("PIC.ZED"); };
  const Op ops[] = {
      {"the start-up file", "PIC.ZED", true,
       [](uid_t u, const fs::path& w, const std::string& n) { return Editor(u, w, Keys(""), {n}); },
       kPicture, true, false, UpperCase},
      {"Load As", "PIC.ZED", false,
       [](uid_t u, const fs::path& w, const std::string&) { return Editor(u, w, Keys("lpic\r")); },
       kPicture, true, false, pic},
      {"Save As", "PIC.ZED", false,
       [](uid_t u, const fs::path& w, const std::string&) { return Editor(u, w, Keys("spic\r")); },
       kPicture, false, true, pic},
      {"Save, with its backup", "PIC.ZED", true,
       [](uid_t u, const fs::path& w, const std::string& n) { return Save(u, w, UpperCase(n)); },
       kPicture, true, true, none},
      {"a cut", "ZEDCELLS.TMP", false,
       [](uid_t u, const fs::path& w, const std::string&) { return Editor(u, w, Cut()); }, kClipboard,
       false, true, none},
      {"a paste", "ZEDCELLS.TMP", false,
       [](uid_t u, const fs::path& w, const std::string&) { return Editor(u, w, Paste()); },
       kClipboard, true, false, none},
  };
  testing_support::SharedLayout layout;
  for (const Op& op : ops) {
    for (const testing_support::PathShape& shape : testing_support::PathShapes()) {
      for (const testing_support::LinkOwnerCase& owner : testing_support::LinkOwners()) {
        SCOPED_TRACE(std::string(op.what) + " through " + shape.what + ", " + owner.what);
        if (!layout.Make({{"PIC.ZED", testing_support::PictureFile(1, 1, "\x05")},
                          {"ZEDCELLS.TMP", testing_support::PictureFile(1, 1, "\x06", kClipboardTitle)}}))
          GTEST_SKIP() << "the victim cannot reach " << layout.dir;
        layout.Plant(shape, op.file, owner.uid);
        const auto before = Contents(layout);
        const auto shared = layout.SharedEntries();
        const testing_support::Reach reach = op.byName ? testing_support::SharedLayout::ByName(shape, op.file)
                                                       : testing_support::SharedLayout::ByWorkingDirectory(shape, op.file);
        const Outcome o = op.run(kVictimUid, layout.dir / reach.workingDirectory, reach.name);

        const bool done = owner.followed && !(op.needsTheFile && shape.dangling);
        EXPECT_EQ(o.tones, done ? "" : op.failTones);
        if (!op.nameAfter(reach.name).empty()) {
          EXPECT_EQ(o.fileName, done ? op.nameAfter(reach.name) : "");
        }
        EXPECT_EQ(layout.SharedEntries(), shared) << "nothing made or taken away beside the links";
        const auto after = Contents(layout);
        if (!done || !op.writes) {
          EXPECT_EQ(after, before);
          continue;
        }
        ASSERT_TRUE(after.contains(op.file));
        EXPECT_NE(after.at(op.file), before.contains(op.file) ? before.at(op.file) : "");
        EXPECT_TRUE(IsPicture(after.at(op.file)));
        if (std::string(op.what).starts_with("Save,")) {
          EXPECT_EQ(after.size(), 3u) << "the backup beside the file, nothing more";
          EXPECT_EQ(after.at("PIC.BAK"), before.at("PIC.ZED"));
        } else {
          EXPECT_EQ(after.size(), 2u);
        }
      }
    }
  }
}

#ifdef ZEDCONV_PATH
// zedconv as the victim: the same rules, each refusal one line and exit code 1.
TEST_F(SharedDirectory, ZedconvKeepsTheSameRules) {
  fs::create_directory(dir / "bin");
  const std::string zedconv = testing_support::CopyForUser(ZEDCONV_PATH, dir / "bin").string();
  Put("open/IN.ZED", testing_support::PictureFile(1, 1, "\x05"));
  struct Case {
    const char* what;
    const char* where;
    std::vector<std::string> args;
    std::function<void()> plant;
    int code;
    const char* error;
  } const cases[] = {
      {"the output is another user's link in the shared directory", "shared", {"../open/IN.ZED", "OUT.ZED"},
       [&] { Plant("shared/OUT.ZED", "../home/profile", kPlanterUid); }, 1,
       "zedconv: OUT.ZED: is a symbolic link another user made in a shared directory; not followed\n"},
      {"the input is another user's link in the shared directory", "shared", {"IN.ZED", "../home/OUT.ZED"},
       [&] { Plant("shared/IN.ZED", "../home/secret.zed", kPlanterUid); }, 1,
       "zedconv: IN.ZED: is a symbolic link another user made in a shared directory; not followed\n"},
      {"the output is another user's file anyone may write", "open", {"IN.ZED", "THEIRS.ZED"},
       [&] {
         Put("open/THEIRS.ZED", kTheirs);
         Own("open/THEIRS.ZED", kPlanterUid);
         fs::permissions(dir / "open/THEIRS.ZED", fs::perms(0666));
       },
       1, "zedconv: THEIRS.ZED: belongs to another user, who would lose it; it stays as it was\n"},
      {"the output is read-only", "open", {"IN.ZED", "THEIRS.ZED"},
       [&] {
         Put("open/THEIRS.ZED", kTheirs);
         Own("open/THEIRS.ZED", kVictimUid);
         fs::permissions(dir / "open/THEIRS.ZED", fs::perms(0444));
       },
       1, "zedconv: THEIRS.ZED: is read-only; it stays as it was\n"},
      {"the output is the victim's own link in the shared directory", "shared", {"../open/IN.ZED", "OUT.ZED"},
       [&] { Plant("shared/OUT.ZED", "../home/profile", kVictimUid); }, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir / "shared")) fs::remove_all(e.path());
    fs::remove(dir / "open/THEIRS.ZED");
    Put("home/profile", kProfile);
    Own("home/profile", kVictimUid);
    c.plant();
    const auto before = List(c.where);
    const testing_support::ProgramRun r =
        testing_support::RunProgramAsUser(kVictimUid, zedconv, c.args, dir / c.where);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(List(c.where), before) << "nothing new and nothing gone";
    EXPECT_FALSE(Has("home/OUT.ZED"));
    if (c.code == 0) {
      EXPECT_TRUE(Get("home/profile").starts_with(testing_support::kPictureTitle)) << "the picture written through";
    } else {
      EXPECT_EQ(Get("home/profile"), kProfile);
    }
    if (Has("open/THEIRS.ZED")) {
      EXPECT_EQ(Get("open/THEIRS.ZED"), kTheirs);
    }
  }
}

// zedconv both ways through every shape of path, as the user in the shared directory: the
// input read through the links, the output written through them; another user's link anywhere
// on the way is one line and exit code 1, and nothing is written anywhere.
TEST(SharedDirectoryShapes, ZedconvJudgesEveryLinkOnTheWayBothWays) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can act as the two users";
  const std::string kIsALink =
      "is a symbolic link another user made in a shared directory; not followed\n";
  const std::string kGoesThrough =
      "goes through a symbolic link another user made in a shared directory; not followed\n";
  struct Op {
    const char* what;
    const char* file;     // in home/docs, named through the shape
    const char* other;    // the other file of the conversion, in shared/
    bool fileIsTheInput;
  } const ops[] = {
      {"a picture read", "PIC.ZED", "RESULT.PNG", true},
      {"a PNG read", "PIC.PNG", "RESULT.ZED", true},
      {"a PNG written", "OUT.PNG", "IN.ZED", false},
      {"a picture written", "OUT.ZED", "IN.PNG", false},
  };
  testing_support::SharedLayout layout;
  fs::create_directory(layout.dir / "bin");
  const std::string zedconv = testing_support::CopyForUser(ZEDCONV_PATH, layout.dir / "bin").string();
  const std::string picture = testing_support::PictureFile(2, 1, "\x05\x06");
  for (const Op& op : ops) {
    for (const testing_support::PathShape& shape : testing_support::PathShapes()) {
      for (const testing_support::LinkOwnerCase& owner : testing_support::LinkOwners()) {
        SCOPED_TRACE(std::string(op.what) + " through " + shape.what + ", " + owner.what);
        if (!layout.Make({{"PIC.ZED", picture}, {"OUT.PNG", "old"}, {"OUT.ZED", "old"}}))
          GTEST_SKIP() << "the victim cannot reach " << layout.dir;
        ASSERT_EQ(testing_support::RunProgramAsUser(0, zedconv, {"PIC.ZED", "PIC.PNG"}, layout.dir / "home/docs").code, 0);
        if (!op.fileIsTheInput) {
          layout.Put("shared/IN.ZED", picture);
          ASSERT_EQ(testing_support::RunProgramAsUser(0, zedconv, {"IN.ZED", "IN.PNG"}, layout.dir / "shared").code, 0);
          for (const char* f : {"shared/IN.ZED", "shared/IN.PNG"})
            ASSERT_EQ(::chown((layout.dir / f).c_str(), kVictimUid, kVictimUid), 0);
        }
        layout.Plant(shape, op.file, owner.uid);
        const auto before = Contents(layout);
        const auto shared = layout.SharedEntries();
        const testing_support::Reach reach = testing_support::SharedLayout::ByName(shape, op.file);
        const std::vector<std::string> args = op.fileIsTheInput
                                                  ? std::vector<std::string>{reach.name, op.other}
                                                  : std::vector<std::string>{op.other, reach.name};
        const testing_support::ProgramRun r =
            testing_support::RunProgramAsUser(kVictimUid, zedconv, args, layout.dir / "shared");

        const bool missing = op.fileIsTheInput && shape.dangling;
        const bool done = owner.followed && !missing;
        EXPECT_EQ(r.code, done ? 0 : 1);
        if (!owner.followed) {
          EXPECT_EQ(r.err, "zedconv: " + reach.name + ": " + (shape.refusedAsTheName ? kIsALink : kGoesThrough));
        } else if (missing) {
          EXPECT_EQ(r.err, "zedconv: " + reach.name + ": no such file\n");
        } else {
          EXPECT_EQ(r.err, "");
        }
        const auto after = Contents(layout);
        auto sharedAfter = layout.SharedEntries();
        if (op.fileIsTheInput) {
          EXPECT_EQ(after, before) << "the input as it was";
          EXPECT_EQ(sharedAfter.erase(op.other), done ? 1u : 0u) << "the output only when the input was read";
          if (done) {
            const std::string out = layout.Get(std::string("shared/") + op.other);
            EXPECT_EQ(out, op.other == std::string("RESULT.ZED") ? picture : before.at("PIC.PNG"))
                << "the conversion of the user's file";
          }
        } else if (done) {
          EXPECT_EQ(after.size(), before.size() + (shape.dangling ? 1 : 0)) << "no temporary left behind";
          EXPECT_EQ(after.at(op.file), layout.Get(std::string("home/docs/") +
                                                  (op.file == std::string("OUT.PNG") ? "PIC.PNG" : "PIC.ZED")));
        } else {
          EXPECT_EQ(after, before) << "nothing written through the link";
        }
        EXPECT_EQ(sharedAfter, shared) << "nothing else made or taken away beside the links";
      }
    }
  }
}
#endif

}  // namespace
