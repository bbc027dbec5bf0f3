#pragma once
// The shapes a name can take through symbolic links in a shared directory, for the tests of
// every read and write: the link as the first, a middle or the last component, dangling, and
// links chained, each owned by the user, by the shared directory's owner or by another user.
// Only the last are refused (link_rule.h); the others lead to the user's own folder as the
// kernel's rule would let them.
//
// The layout below the scratch directory, as root made it:
//   home/docs/     the victim's own folder, holding the files a test puts there
//   shared/        root's, mode 1777 like /tmp: anyone writes, only owners remove
//   shared/inner/  root's too, mode 1777: a shared directory inside the shared one
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/other_user.h"
#include "tests/support/scratch_directory.h"

namespace testing_support {

enum class LinkOwner { TheUser, TheDirectoryOwner, AnotherUser };

struct LinkOwnerCase {
  LinkOwner owner;
  const char* what;
  uid_t uid;
  bool followed;
};

inline const std::vector<LinkOwnerCase>& LinkOwners() {
  static const std::vector<LinkOwnerCase> owners = {
      {LinkOwner::TheUser, "the user's own", kVictimUid, true},
      {LinkOwner::TheDirectoryOwner, "the directory owner's", 0, true},
      {LinkOwner::AnotherUser, "another user's", kPlanterUid, false},
  };
  return owners;
}

struct PathShape {
  const char* what;
  std::string dirPart;    // the part of the name before the file's own: "sub/", "inner/sub/", ""
  bool dangling = false;  // the file the links lead to is not there
  bool refusedAsTheName = false;  // the judged link is the name's last component itself
};

inline const std::vector<PathShape>& PathShapes() {
  static const std::vector<PathShape> shapes = {
      {"a link as the first component", "sub/"},
      {"a link as a middle component", "inner/sub/"},
      {"a link as the last component", "", false, true},
      {"a dangling link as the last component", "", true, true},
      {"the user's own link leading on to the judged one", "own/"},
      {"the user's own link as the last component leading on to the judged one", "", false, false},
  };
  return shapes;
}

// Where a name of a shape is given from: the working directory (below the scratch directory)
// and the name typed there.
struct Reach {
  std::string workingDirectory;
  std::string name;
};

class SharedLayout : public ScratchDirectory {
 public:
  SharedLayout() : ScratchDirectory("zed-shapes") {}

  // Made afresh: home/docs with `files` (name, bytes) owned by the victim, shared/ and
  // shared/inner/ empty. False when the victim cannot reach the scratch directory.
  bool Make(const std::vector<std::pair<std::string, std::string>>& files) const {
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    for (const char* d : {"home", "shared"}) std::filesystem::remove_all(dir / d);
    std::filesystem::create_directories(dir / "home/docs");
    for (const auto& [name, bytes] : files) Put("home/docs/" + name, bytes);
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "home")) Own(e.path(), kVictimUid);
    Own(dir / "home", kVictimUid);
    std::filesystem::create_directories(dir / "shared/inner");
    std::filesystem::permissions(dir / "shared", std::filesystem::perms(01777));
    std::filesystem::permissions(dir / "shared/inner", std::filesystem::perms(01777));
    return UserCanReach(kVictimUid, dir / "home/docs", X_OK);
  }

  // Plants the links of `shape` for the file `file` of home/docs, the judged link owned by
  // `owner`; a dangling shape removes the file first.
  void Plant(const PathShape& shape, const std::string& file, uid_t owner) const {
    if (shape.dangling) std::filesystem::remove(dir / "home/docs" / file);
    if (shape.dirPart == "sub/") {
      Link("shared/sub", "../home/docs", owner);
    } else if (shape.dirPart == "inner/sub/") {
      Link("shared/inner/sub", "../../home/docs", owner);
    } else if (shape.dirPart == "own/") {
      Link("shared/own", "sub", kVictimUid);
      Link("shared/sub", "../home/docs", owner);
    } else if (shape.refusedAsTheName) {
      Link("shared/" + file, "../home/docs/" + file, owner);
    } else {
      Link("shared/" + file, "next", kVictimUid);
      Link("shared/next", "../home/docs/" + file, owner);
    }
  }

  // The file named in the shape: by the name typed in shared/, or, for a name that cannot hold
  // a directory (the editor's name field, the clipboard), with the working directory the
  // shape's directory part (a working directory reached through the links).
  static Reach ByName(const PathShape& shape, const std::string& file) {
    return {"shared", shape.dirPart + file};
  }
  static Reach ByWorkingDirectory(const PathShape& shape, const std::string& file) {
    std::string where = "shared/" + shape.dirPart;
    if (where.back() == '/') where.pop_back();
    return {where, file};
  }

  // Everything in shared/ (with inner/), as names: nothing may appear there or go.
  std::set<std::string> SharedEntries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "shared"))
      names.insert(e.path().lexically_relative(dir / "shared").string());
    return names;
  }

 private:
  static void Own(const std::filesystem::path& p, uid_t uid) {
    if (::lchown(p.c_str(), uid, static_cast<gid_t>(uid)) != 0)
      throw std::runtime_error("cannot give " + p.string() + " to " + std::to_string(uid));
  }
  void Link(const std::string& rel, const std::string& target, uid_t owner) const {
    std::filesystem::create_symlink(target, dir / rel);
    Own(dir / rel, owner);
  }
};

}  // namespace testing_support
