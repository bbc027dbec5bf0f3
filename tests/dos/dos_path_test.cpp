#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "tests/support/scratch_dir.h"
#include "textutil/textutil.h"

namespace {

using namespace pc;

class DosPath : public testing_support::ScratchDirTest {};

struct Resolution {
  std::string typed;     // code page 866, as the program hands it over
  std::string expected;  // UTF-8, below the working directory
};

TEST_F(DosPath, NamesFindExistingEntriesWhateverTheirCase) {
  Put("pic.zed", "");
  Put("Mixed/Sub/deep.bin", "");
  Put("both.txt", "");
  Put("BOTH.TXT", "");
  Put("Both.Txt", "");
  Put("case.b", "");  // the same again, created in another order
  Put("CASE.B", "");
  Put("Case.B", "");
  Put("\xD0\xBF\xD0\xB8\xD0\xBA.zed", "");  // "пик.zed"
  Put("a\xE2\x82\xAC.zed", "");             // "a€.zed": no code-page-866 spelling
  const std::vector<Resolution> table = {
      {"PIC.ZED", "pic.zed"},
      {"pic.zed", "pic.zed"},
      {"Pic.Zed", "pic.zed"},
      {"MIXED\\SUB\\DEEP.BIN", "Mixed/Sub/deep.bin"},
      {"mixed/sub/Deep.Bin", "Mixed/Sub/deep.bin"},
      {"mIxEd\\sub/DEEP.bin", "Mixed/Sub/deep.bin"},
      {"MIXED\\\\SUB//DEEP.BIN", "Mixed/Sub/deep.bin"},
      {".\\MIXED\\.\\SUB\\DEEP.BIN", "Mixed/Sub/deep.bin"},
      {"MIXED\\SUB\\..\\..\\PIC.ZED", "pic.zed"},
      // An exact spelling wins; otherwise the first in byte order, whatever the directory's order.
      {"both.txt", "both.txt"},
      {"BOTH.TXT", "BOTH.TXT"},
      {"Both.Txt", "Both.Txt"},
      {"bOTH.tXT", "BOTH.TXT"},
      {"cAse.b", "CASE.B"},
      // Cyrillic letters fold in code page 866: "ПИК.ZED" and "пик.ZED".
      {"\x8F\x88\x8A.ZED", "\xD0\xBF\xD0\xB8\xD0\xBA.zed"},
      {"\xAF\xA8\xAA.ZED", "\xD0\xBF\xD0\xB8\xD0\xBA.zed"},
      // A name the code page cannot spell is not found through the "?" it is shown with.
      {"A?.ZED", "A?.ZED"},
      // Nothing matches: the name as given, in UTF-8 ("НОВ.ZED").
      {"NEW.ZED", "NEW.ZED"},
      {"MIXED\\NEWDIR\\X.ZED", "Mixed/NEWDIR/X.ZED"},
      {"\x8D\x8E\x82.ZED", "\xD0\x9D\xD0\x9E\xD0\x92.ZED"},
  };
  Run([&] {
    for (const auto& c : table) {
      EXPECT_EQ(ResolveDosPath(c.typed).lexically_normal(), (dir / c.expected).lexically_normal())
          << "typed " << c.typed;
    }
  });
}

TEST_F(DosPath, LeadingSeparatorStartsAtTheRoot) {
  Put("Deep/pic.zed", "root");
  // The scratch directory's absolute name, upper-cased and with DOS separators.
  std::string typed = textutil::UpperCase866((dir / "DEEP" / "PIC.ZED").string());
  for (char& c : typed)
    if (c == '/') c = '\\';
  rig.machine.workingDirectory() = dir / "Deep";  // must not be used
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading(typed)) << typed;
    EXPECT_EQ(f.ReadByte(), 'r');
    f.Close();
  });
}

// What the programs see: the mapping at work through the file variable.
TEST_F(DosPath, CreatingUnderAnotherCaseReusesTheExistingFile) {
  Put("pic.zed", "old picture, longer than the new one");
  Put("Pics/sub/a.zed", "old");
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("PIC.ZED"));
    f.WriteText("new");
    EXPECT_TRUE(f.Close());
    ASSERT_TRUE(f.Create("PICS/SUB\\A.ZED"));
    f.WriteText("NEW");
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(List(), (std::set<std::string>{"pic.zed", "Pics"}));
  EXPECT_EQ(Get("pic.zed"), "new");
  EXPECT_EQ(List("Pics/sub"), std::set<std::string>{"a.zed"});
  EXPECT_EQ(Get("Pics/sub/a.zed"), "NEW");
}

TEST_F(DosPath, NewNamesAreCreatedAsGiven) {
  Put("Pics/.keep", "");
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.Create("PICS\\New.Zed"));
    EXPECT_TRUE(f.Close());
    ASSERT_TRUE(f.Create("\x8F\xA8\xAA.ZED"));  // "Пик.ZED"
    EXPECT_TRUE(f.Close());
  });
  EXPECT_EQ(List("Pics"), (std::set<std::string>{".keep", "New.Zed"}));
  EXPECT_TRUE(Has("\xD0\x9F\xD0\xB8\xD0\xBA.ZED"));
}

TEST_F(DosPath, CyrillicNameOpensThroughItsUpperCaseForm) {
  Put("\xD0\xBF\xD0\xB8\xD0\xBA.zed", "\x05\x0D");  // "пик.zed"
  Run([&] {
    DosFile f;
    ASSERT_TRUE(f.OpenForReading("\x8F\x88\x8A.ZED"));  // "ПИК.ZED"
    EXPECT_EQ(f.ReadByte(), 0x05);
    EXPECT_EQ(f.ReadByte(), 0x0D);
    EXPECT_TRUE(f.AtEnd());
    EXPECT_TRUE(f.Close());
  });
}

}  // namespace
