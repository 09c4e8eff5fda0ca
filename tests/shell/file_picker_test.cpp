/*
 * Checks the file picker at two levels. The PickerTest cases drive the picker's state directly
 * with keys, presses and wheel turns on a temporary directory, and read back the entry list, the
 * mark and the scroll position. The OpenFileTest cases run OpenAndReadFile on a workbench whose
 * FakePlatform supplies queued window events, so the whole path from event to chosen name to file
 * image is covered. File names, images and the last read size live in wb.files, which must stay
 * unchanged after a cancel or a failed read.
 */
#include "shell/file_picker.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "base/virtual_keys.h"
#include "shell/open_file.h"
#include "menu/workbench.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> Names(const FilePicker& picker) {
  std::vector<std::string> names;
  for (const PickerEntry& e : picker.entries) names.push_back(e.name);
  return names;
}

// A directory with object files of several kinds, a texture, a hidden file and a subdirectory.
struct PickerTest : testing::Test {
  // Declared in the fixture so that the files exist for the whole test; each test starts from a
  // fresh directory and picker.
  TempDir dir;
  FilePicker picker;
  std::string chosen;
  void SetUp() override {
    dir.write("b.ply", "ply");
    dir.write("A.3DS", "MM");
    dir.write("c.3ds", "MM");
    dir.write("t.bmp", "BM");
    dir.write(".hidden.3ds", "MM");
    std::filesystem::create_directory(dir.path / "sub");
    dir.write("sub/inner.3ds", "MM inner");
    // The filters must be set before the directory is opened, because opening builds the entry
    // list through them.
    picker.filters = kObjectFilters;
    PickerOpenDirectory(picker, dir.path.string(), "");
  }
  // The list is taken to show 10 rows, and a path is left in chosen when a file is opened.
  PickerResult Key(int key) { return PickerKey(picker, key, 10, chosen); }
};

}  // namespace

TEST(FilePicker, FilterPatternsIgnoreLetterCase) {
  struct Case { const char* name; const char* pattern; bool match; };
  // The star needs at least one character, so ".3ds" does not match "*.3ds", and the ending must
  // be the last one, which rules out "cube.3ds.bak". "*.*" is a special case that accepts names
  // without a dot. A semicolon separates alternatives.
  const Case cases[] = {
      {"cube.3ds", "*.3ds", true},   {"RotatingCube.3DS", "*.3ds", true},
      {"cube.3ds.bak", "*.3ds", false}, {"3ds", "*.3ds", false}, {".3ds", "*.3ds", false},
      {"x.raw", "*.raw", true},      {"README", "*.*", true},   {"a.ply", "*.md2", false},
      {"Part.OBJ", "*.3ds;*.obj;*.off", true}, {"part.off", "*.3ds;*.obj;*.off", true},
      {"part.stl", "*.3ds;*.obj;*.off", false}, {"obj", "*.3ds;*.obj", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesFilter(c.name, c.pattern), c.match) << c.name;
}

TEST(FilePicker, TheFilterListsAreTheDialogsOwn) {
  // The classic list first, in its order; the list of every mesh format last.
  ASSERT_EQ(std::size(kObjectFilters), 7u);
  EXPECT_STREQ(kObjectFilters[0].label, "3d Studio objects (*.3ds)");
  EXPECT_STREQ(kObjectFilters[2].label, "Stanford binary objects (*.ply)");
  EXPECT_STREQ(kObjectFilters[5].pattern, "*.*");
  EXPECT_STREQ(kObjectFilters[6].label, "All meshes");
  for (const char* name : {"a.3ds", "a.asc", "a.ply", "a.md2", "a.lwo", "a.obj", "a.stl", "a.off"})
    EXPECT_TRUE(MatchesFilter(name, kObjectFilters[6].pattern)) << name;
  ASSERT_EQ(std::size(kTextureFilters), 3u);
  EXPECT_STREQ(kTextureFilters[1].label, "raw file 512X512 (*.raw)");
}

TEST_F(PickerTest, ListsParentThenDirectoriesThenMatchingFilesSorted) {
  // The hidden file is left out, b.ply and t.bmp fail the filter, and the sorting ignores letter
  // case.
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"..", "sub", "A.3DS", "c.3ds"}));
  EXPECT_EQ(Key(KeyTab), PickerResult::Continue);  // next type: *.asc
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"..", "sub"}));
  // One Tab has been pressed already, so four more reach filter 5; the next gives 6, the last of
  // the seven, and the one after that wraps to 0.
  for (int i = 0; i < 4; ++i) Key(KeyTab);  // to "All files (*.*)"
  EXPECT_EQ(picker.filter, 5);
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"..", "sub", "A.3DS", "b.ply", "c.3ds", "t.bmp"}));
  Key(KeyTab);  // "All meshes": every object file, no pictures
  EXPECT_EQ(picker.filter, 6);
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"..", "sub", "A.3DS", "b.ply", "c.3ds"}));
  Key(KeyTab);  // wraps to the first type
  EXPECT_EQ(picker.filter, 0);
  Key(KeyLeft);
  EXPECT_EQ(picker.filter, 6);
}

TEST_F(PickerTest, KeysMoveTheMarkWithinTheList) {
  struct Step { int key; int selected; };
  // The steps run on one picker, so a step starts where the one before it ended. The entries are
  // "..", "sub", "A.3DS" and "c.3ds", numbers 0 to 3. Moves stop at the ends, a page of 10 rows
  // included, while a letter search wraps: 'C' on entry 3 finds that entry again, and 'A' goes
  // back to 2.
  const Step steps[] = {{KeyUp, 0}, {KeyDown, 1}, {KeyEnd, 3}, {KeyDown, 3}, {KeyHome, 0},
                        {KeyPageDown, 3}, {'C', 3}, {'A', 2}, {'S', 1}, {KeyPageUp, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(Key(s.key), PickerResult::Continue);
    EXPECT_EQ(picker.selected, s.selected) << "key " << s.key;
  }
}

TEST_F(PickerTest, EnterOpensDirectoriesAndFilesBackspaceGoesUpEscapeCancels) {
  Key(KeyDown);  // "sub"
  EXPECT_EQ(Key(KeyReturn), PickerResult::Continue);
  EXPECT_EQ(Names(picker), (std::vector<std::string>{"..", "inner.3ds"}));
  EXPECT_EQ(Key(KeyBackspace), PickerResult::Continue);
  EXPECT_EQ(picker.directory, dir.path.string());
  // Going up marks the directory just left, so Enter would lead straight back into it.
  EXPECT_EQ(picker.entries[size_t(picker.selected)].name, "sub");  // back where we came from
  Key(KeyEnd);
  EXPECT_EQ(Key(KeyReturn), PickerResult::Open);
  EXPECT_EQ(chosen, dir.file("c.3ds"));
  EXPECT_EQ(Key(KeyEscape), PickerResult::Cancel);
}

TEST_F(PickerTest, APressMarksAnEntryAndASecondPressOpensIt) {
  // Five pixels into the third row, which shows entry 2 while the list is not scrolled.
  const int rowOf2 = kPickerListTop + 2 * kPickerRowHeight + 5;
  EXPECT_EQ(PickerPress(picker, 50, rowOf2, 10, chosen), PickerResult::Continue);
  EXPECT_EQ(picker.selected, 2);
  EXPECT_EQ(PickerPress(picker, 50, rowOf2, 10, chosen), PickerResult::Open);
  EXPECT_EQ(chosen, dir.file("A.3DS"));
  // Row 9 is within the ten visible rows, but the list has just four entries; the press must
  // neither move the mark nor open the marked file.
  EXPECT_EQ(PickerPress(picker, 50, kPickerListTop + 9 * kPickerRowHeight, 10, chosen),
            PickerResult::Continue);  // below the last entry: nothing
  EXPECT_EQ(picker.selected, 2);
  PickerPress(picker, 50, kPickerListTop - 20, 10, chosen);  // the file-type line
  EXPECT_EQ(picker.filter, 1);
}

TEST_F(PickerTest, TheWheelScrollsAndTheListFollowsTheMark) {
  // With the four entries from SetUp this makes 34, more than the ten rows can show.
  for (int i = 0; i < 30; ++i) dir.write("m" + std::to_string(100 + i) + ".3ds", "MM");
  PickerOpenDirectory(picker, dir.path.string(), "");
  // A notch of 120 moves the mark by three rows, so five notches lead to entry 15. The list
  // scrolls just far enough to show it in the last row: 15 - 10 + 1 = 6.
  PickerWheel(picker, -120 * 5, 10);  // towards the user: down the list
  EXPECT_EQ(picker.selected, 15);
  EXPECT_EQ(picker.top, 6);
  // Entry 12 is still within the visible rows 6 to 15, so the list does not scroll back.
  PickerWheel(picker, 120, 10);
  EXPECT_EQ(picker.selected, 12);
  EXPECT_EQ(picker.top, 6);
}

TEST_F(PickerTest, AnUnreadableDirectoryListsOnlyTheWayUp) {
  // The way up remains even here, so the user is not stuck in a directory that cannot be read.
  PickerOpenDirectory(picker, dir.file("missing"), "");
  EXPECT_EQ(Names(picker), std::vector<std::string>{".."});
  PickerOpenDirectory(picker, "/", "");
  EXPECT_NE(Names(picker).front(), "..");  // nothing above the root
}

TEST_F(PickerTest, DrawingMarksTheSelectedRowOnly) {
  const int w = 400, h = 300;
  // Filled with a colour that the picker does not use in the places read below, so leftovers of
  // the old picture would show.
  std::vector<uint32_t> view(size_t(w) * h, 0x123456);
  picker.selected = 1;
  DrawFilePicker(picker, view.data(), w, h);
  auto at = [&](int x, int y) { return view[size_t(y) * w + x]; };
  // Eight pixels into the second row, which belongs to entry 1, "sub".
  const int markedRow = kPickerListTop + kPickerRowHeight + 8;
  // Ten pixels from the right edge there is no text of this short name, just the bar of the marked
  // row.
  EXPECT_EQ(at(w - 10, markedRow), 0x00203870u);
  EXPECT_EQ(at(w - 10, markedRow + kPickerRowHeight), 0u);  // the old picture is cleared
  // Counts text pixels in the area of four characters, each 8 pixels wide and 16 high, that starts
  // at x = 12.
  int ink = 0;
  for (int x = 12; x < 12 + 8 * 4; ++x)
    for (int y = markedRow - 8; y < markedRow + 8; ++y) ink += at(x, y) == 0x00FFFF00;
  EXPECT_GT(ink, 20);  // "sub/" in the directory colour
}

namespace {

struct OpenFileTest : PickerTest {
  Workbench wb;
  FakePlatform fake;
  void SetUp() override {
    // The base SetUp has to run first, since it creates the files that the names below refer to.
    PickerTest::SetUp();
    wb.shell.platform = fake.Make();
    // The layout comes before the buffers, which take it as input.
    ComputeLayout(wb.layout, 800, 600);
    AllocateViewBuffers(wb.view, wb.layout);
    wb.files.objectFileName = dir.file("A.3DS");  // the picker starts beside it
  }
};

}  // namespace

TEST_F(OpenFileTest, ChoosingAFileReadsItAndACancelKeepsThePreviousImage) {
  // The picker opens with A.3DS marked, so one step down reaches c.3ds.
  fake.queue = {FakePlatform::Key(KeyDown), FakePlatform::Key(KeyReturn)};
  ASSERT_TRUE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_EQ(wb.files.objectFileName, dir.file("c.3ds"));
  EXPECT_EQ(wb.files.objectFileImage, (std::vector<uint8_t>{'M', 'M'}));
  EXPECT_EQ(wb.files.fileImageSize, 2u);
  EXPECT_GE(fake.blits.size(), 2u);  // the picker was shown and redrawn after the key
  for (size_t i = 0; i < size_t(wb.layout.viewWidth) * wb.layout.viewHeight; ++i)
    ASSERT_EQ(wb.view.viewBuffer[i], 0u);  // and is gone from the view afterwards

  // The picker now starts at c.3ds, the file just read. A cancel is not an error, so no message
  // may appear.
  fake.queue = {FakePlatform::Key(KeyDown), FakePlatform::Key(KeyEscape)};
  EXPECT_FALSE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_EQ(wb.files.objectFileImage, (std::vector<uint8_t>{'M', 'M'}));
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OpenFileTest, APendingFileSkipsThePickerAndTheSizeFollowsTheLastRead) {
  // A pending path takes the place of the user's choice: nothing is drawn, and the path is cleared
  // so that the next call does not open it again.
  wb.shell.pendingOpenPath = dir.file("sub/inner.3ds");
  ASSERT_TRUE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_TRUE(fake.blits.empty());
  EXPECT_TRUE(wb.shell.pendingOpenPath.empty());
  // "MM inner" has 8 bytes.
  EXPECT_EQ(wb.files.fileImageSize, 8u);

  wb.shell.pendingOpenPath = dir.file("t.bmp");
  ASSERT_TRUE(OpenAndReadFile(wb, FileDialog::Textures));
  // Object and texture reads share this one size. After the texture it is 2 although the object
  // image still holds 8 bytes, so it must not be taken as the size of the object image.
  EXPECT_EQ(wb.files.fileImageSize, 2u);
  EXPECT_EQ(wb.files.textureFileName, dir.file("t.bmp"));
  EXPECT_EQ(wb.files.objectFileImage.size(), 8u);
}

TEST_F(OpenFileTest, AnUnreadableChoiceShowsTheReadErrorAndKeepsTheImage) {
  wb.files.objectFileImage = {1, 2, 3};
  wb.files.fileImageSize = 3;
  // The first file exists but has no bytes, the second does not exist; both count as read errors
  // and give one message each.
  for (const std::string& path : {dir.write("empty.3ds", ""), dir.file("gone.3ds")}) {
    wb.shell.pendingOpenPath = path;
    EXPECT_FALSE(OpenAndReadFile(wb, FileDialog::Objects));
    EXPECT_EQ(wb.files.objectFileImage, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(wb.files.fileImageSize, 3u);
  }
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"File read error. ", "File read error. "}));
}

TEST_F(OpenFileTest, ClosingTheWindowWhileThePickerIsOpenCancelsAndQuits) {
  // The picker runs its own event loop, so it must also handle resizes and the closing of the
  // window, and pass the wish to quit on through quitPosted.
  fake.queue = {FakePlatform::Of(EventType::Size, 1000, 700), FakePlatform::Of(EventType::Destroy)};
  EXPECT_FALSE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_TRUE(wb.shell.quitPosted);
  EXPECT_EQ(wb.layout.viewWidth, 600);  // the resize inside the picker was handled
}

TEST_F(OpenFileTest, AFileDroppedOnThePickerOpens) {
  WindowEvent drop = FakePlatform::Of(EventType::DropFile);
  // Of fills in numbers only, so the path is set by hand. The dropped file opens although the
  // *.3ds filter would not list it.
  drop.path = dir.file("b.ply");
  fake.queue = {drop};
  ASSERT_TRUE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_EQ(wb.files.objectFileImage, (std::vector<uint8_t>{'p', 'l', 'y'}));
}

TEST_F(OpenFileTest, ThePickerReturnsToTheLastFileUnderItsFileType) {
  // The picker must switch to a file type that lists b.ply; under *.3ds it would not be in the
  // list, and Enter could not open it.
  wb.files.objectFileName = dir.file("b.ply");
  fake.queue = {FakePlatform::Key(KeyReturn)};  // Enter at once: the marked file
  ASSERT_TRUE(OpenAndReadFile(wb, FileDialog::Objects));
  EXPECT_EQ(wb.files.objectFileName, dir.file("b.ply"));
  EXPECT_EQ(wb.files.objectFileImage, (std::vector<uint8_t>{'p', 'l', 'y'}));
}
