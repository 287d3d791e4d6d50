/*
 * Follows a text between the disk and an editor window: opening, saving with a backup, saving
 * under another name, closing and quitting. The tests prepare files in a temporary directory, lay
 * down answers, queue commands and call run(), then compare the questions asked, the bytes on
 * disk, the window's name and the modified mark. A save asks for a name if there is none, and asks
 * again if the target exists, is held by another window or was changed on disk. Refusing that
 * second question leaves the file as it is and stops a close or quit that was waiting for the
 * save.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "tests/support/file_size_limit.h"
#include "tests/support/test_files.h"
#include "tests/tui/textedit/editor_fixture.h"

namespace tui {
namespace {

using FileEditorTest = EditorAppTest;

TEST_F(FileEditorTest, OpensWithTheFullNameAsTitle) {
    writeFile(path("prog.kci"), "PISZL Hej\r\n");
    // The short name is looked up in the temporary directory; the editor keeps the full name, and
    // the title shows that one.
    EditorWindow* w = open("prog.kci");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->editor()->fileName(), path("prog.kci"));
    run();
    EXPECT_TRUE(term->contains(" " + path("prog.kci") + " "));
    EXPECT_TRUE(term->contains("PISZL Hej"));
    EXPECT_TRUE(requests.empty());
}

TEST_F(FileEditorTest, FilesThatCannotBeLoadedAskAndOpenNoWindow) {
    std::string longName = std::string(300, 'n');
    // One byte over the limit is refused, while a file of exactly the limit must open.
    writeFile(path("big"), std::string(maxTextSize + 1, 'x'));
    writeFile(path("fits"), std::string(maxTextSize, 'x'));
    std::filesystem::create_directory(path("dir"));
    EXPECT_EQ(open("missing.kci"), nullptr);
    EXPECT_EQ(open("big"), nullptr);
    EXPECT_EQ(open("dir"), nullptr);
    EXPECT_EQ(open(longName), nullptr);
    // The count is asserted first because the lines below index into requests, which follow the
    // order of the four failed opens. "fits" is opened afterwards and accounts for the only
    // window.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].request, edReadError);
    EXPECT_EQ(requests[0].fileName, path("missing.kci"));
    EXPECT_EQ(requests[1].request, edOutOfMemory);
    EXPECT_EQ(requests[2].request, edReadError);
    EXPECT_EQ(requests[3].request, edReadError);  // too long for a full name: refused, not cut
    EXPECT_EQ(requests[3].fileName, longName);
    EXPECT_NE(open("fits"), nullptr);
    EXPECT_EQ(app->desktop()->windows().size(), 1u);
}

TEST_F(FileEditorTest, SaveKeepsBackupAndClearsTheModifiedMark) {
    writeFile(path("a.kci"), "old\r\n");
    EditorWindow* w = open(path("a.kci"));
    ASSERT_NE(w, nullptr);
    // After loading, the cursor stands at the start, so the typed text goes before "old".
    term->pushText("new ");
    term->pushEvent(Event::command(cmSave));
    run();
    EXPECT_EQ(readFile(path("a.kci")), "new old\r\n");
    // The backup's name has .BAK in place of the extension, and it holds the bytes from before the
    // save.
    EXPECT_EQ(readFile(path("a.BAK")), "old\r\n");
    EXPECT_FALSE(w->editor()->modified());
    EXPECT_NE(term->rowText(23)[2], '\x0F');
    EXPECT_TRUE(requests.empty());
}

TEST_F(FileEditorTest, SaveIntoADirectoryThatIsGoneAsksRequestThree) {
    std::filesystem::create_directory(path("d"));
    writeFile(path("d/a.kci"), "x");
    EditorWindow* w = open(path("d/a.kci"));
    ASSERT_NE(w, nullptr);
    // even root cannot create a file below a plain file
    std::filesystem::remove_all(path("d"));
    writeFile(path("d"), "now a file");
    term->pushText("y");
    term->pushEvent(Event::command(cmSave));
    run();
    // The vanished file raises no question about a change on disk; the save fails when the file is
    // to be created. The text stays modified, so the edits still count as unsaved.
    ASSERT_EQ(requestCodes(), std::vector<int>{edCreateError});
    EXPECT_EQ(requests[0].fileName, path("d/a.kci"));
    EXPECT_TRUE(w->editor()->modified());
}

TEST_F(FileEditorTest, FailedWriteAsksRequestTwoAndKeepsTheOldFile) {
    writeFile(path("a.kci"), "old");
    EditorWindow* w = open(path("a.kci"));
    ASSERT_NE(w, nullptr);
    w->editor()->setText(std::string(5000, 'z'));
    // The mark is set by hand, so the test does not rest on what setText does to it.
    w->editor()->model().setModified(true);
    term->pushEvent(Event::command(cmSave));
    {
        // The limit applies only within this block, so the checks after it run without it. The
        // 5000 bytes cannot fit into 100, and the failed write must leave the old contents whole.
        FileSizeLimit limit(100);
        run();
    }
    EXPECT_EQ(requestCodes(), std::vector<int>{edWriteError});
    EXPECT_EQ(readFile(path("a.kci")), "old");
    EXPECT_TRUE(w->editor()->modified());
}

TEST_F(FileEditorTest, SaveAsNamesTheWindowAndKeepsABackupOfWhatItReplaces) {
    writeFile(path("there.kci"), "was there");
    EditorWindow* w = open("");
    ASSERT_NE(w, nullptr);
    saveAsName = "there.kci";
    // The chosen name belongs to an existing file, so a second question follows the one for the
    // name. Without this yes, nothing would be written.
    answers[edReplaceFile] = {cmYes};
    term->pushText("text");
    term->pushEvent(Event::command(cmSave));  // untitled: save goes through save as
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edReplaceFile}));
    EXPECT_EQ(requests[1].fileName, path("there.kci"));
    EXPECT_EQ(w->editor()->fileName(), path("there.kci"));
    EXPECT_EQ(readFile(path("there.kci")), "text");
    EXPECT_EQ(readFile(path("there.BAK")), "was there");
    EXPECT_TRUE(term->contains(" " + path("there.kci") + " "));
}

TEST_F(FileEditorTest, ClosingAModifiedWindowAsksAndFollowsTheAnswer) {
    // closed tells whether the window must be gone afterwards. onDisk is the expected content, or
    // null where no file may exist; requests lists the questions in the order they are asked.
    struct Case {
        const char* what;
        bool named;
        uint16_t answer;
        bool closed;
        const char* onDisk;
        std::vector<int> requests;
    };
    const Case cases[] = {
        {"named, yes saves", true, cmYes, true, "edited", {edSaveModify}},
        {"named, no drops", true, cmNo, true, "edited-not", {edSaveModify}},
        {"named, cancel keeps it open", true, cmCancel, false, "edited-not", {edSaveModify}},
        {"untitled, yes saves as", false, cmYes, true, "edited", {edSaveUntitled, edSaveAs}},
        {"untitled, no drops", false, cmNo, true, nullptr, {edSaveUntitled}},
        {"untitled, cancel keeps it open", false, cmCancel, false, nullptr, {edSaveUntitled}},
    };
    for (const Case& c : cases) {
        // Requests pile up from one run to the next, and files stay on disk, so each round first
        // clears the list, restores f.kci and removes new.kci. Otherwise a file saved by one case
        // could satisfy or disturb the next.
        requests.clear();
        writeFile(path("f.kci"), "edited-not");
        std::filesystem::remove(path("new.kci"));
        EditorWindow* w = open(c.named ? "f.kci" : "");
        ASSERT_NE(w, nullptr) << c.what;
        w->editor()->setText("edited");
        w->editor()->model().setModified(true);
        saveAsName = "new.kci";
        // Named and untitled windows are asked different questions, so the answer is stored under
        // the one this case will meet.
        answers[c.named ? edSaveModify : edSaveUntitled] = {c.answer};
        term->pushEvent(Event::command(cmClose));
        run();
        EXPECT_EQ(requestCodes(), c.requests) << c.what;
        if (c.named) {
            EXPECT_EQ(requests[0].fileName, path("f.kci")) << c.what;
        }
        // From here on this flag hides the open() used above. After a close, w points to a window
        // that is gone, so it is destroyed below only if it is still there.
        bool open = !app->desktop()->windows().empty();
        EXPECT_EQ(open, !c.closed) << c.what;
        std::string saved = c.named ? path("f.kci") : path("new.kci");
        if (c.onDisk) {
            EXPECT_EQ(readFile(saved), c.onDisk) << c.what;
        } else {
            EXPECT_FALSE(exists(saved)) << c.what;
        }
        if (open) app->desktop()->destroy(w);
    }
}

TEST_F(FileEditorTest, QuitAsksEveryModifiedWindowAndACancelKeepsAll) {
    writeFile(path("a.kci"), "a");
    writeFile(path("b.kci"), "b");
    EditorWindow* a = open("a.kci");
    EditorWindow* b = open("b.kci");
    // The clipboard's text is marked modified too, yet only two questions are expected. Its window
    // is not part of the desktop's count of 2 either.
    openClipboard()->editor()->setText("clip");  // the clipboard is never asked
    clipboard()->model().setModified(true);
    for (EditorWindow* w : {a, b}) {
        w->editor()->setText("changed");
        w->editor()->model().setModified(true);
    }
    // The first window asked may be dropped, but the second answer cancels the quit. Windows may
    // therefore be destroyed only after all of them have been asked; otherwise the first would
    // already be lost.
    answers[edSaveModify] = {cmNo, cmCancel};
    term->pushEvent(Event::command(cmQuit));
    term->pushAction([&] { EXPECT_EQ(app->desktop()->windows().size(), 2u); });
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveModify, edSaveModify}));
    // the window that said no was not destroyed and is still modified
    EXPECT_TRUE(a->editor()->modified());
    EXPECT_TRUE(b->editor()->modified());
}

TEST_F(FileEditorTest, BytesInBytesOut) {
    // The text mixes bytes above 0x7F, control bytes, a lone LF, CR LF, a tab and blanks at a
    // line's end. It also ends without a line break, so an added one would show.
    std::string bytes =
        "ZMIENNA $\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\r\n"
        // clang-format off
                        "\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1\n"
                        "lone LF above, CR LF below\r\n"
                        "\t tab and blanks at the end   \r\n"
                        "\x1A after the end mark\r\n\xFF\x01";
    // clang-format on
    writeFile(path("pl.kci"), bytes);
    EditorWindow* w = open("pl.kci");
    ASSERT_NE(w, nullptr);
    // Loading keeps the lone LF, unlike pasting, which turns it into CR LF.
    EXPECT_EQ(w->editor()->text(), bytes);
    w->editor()->model().setModified(true);
    term->pushEvent(Event::command(cmSave));
    run();
    EXPECT_EQ(readFile(path("pl.kci")), bytes);
    EXPECT_TRUE(term->contains("\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1"));
}

// Another program's change to a file on disk, as the editor can see it.
enum class DiskChange { none, rewritten, touched, replacedSameSizeAndTime, removed };

// The state is read before the change, so that the cases below can put back the old times or shift
// them from a known value.
void changeOnDisk(const std::string& file, DiskChange change) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    switch (change) {
    case DiskChange::none: break;
    // The new text is longer than the old one in these tests, so the size differs even if both
    // writes fall within the same tick of the file clock.
    case DiskChange::rewritten: kolcantest::writeWholeFile(file, "theirs, longer"); break;
    case DiskChange::touched: {
        timespec times[2] = {st.st_atim, st.st_mtim};
        // Only the modification time moves, and it moves back: a check for a newer time would miss
        // this, so any difference has to count.
        times[1].tv_sec -= 5;
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        break;
    }
    case DiskChange::replacedSameSizeAndTime: {
        // The copy has the same bytes, and so the same size, and is given the old access and
        // modification times before it is renamed over the original. What still differs is the
        // inode number and the change time, which utimensat cannot set.
        std::string other = file + ".new";
        kolcantest::writeWholeFile(other, kolcantest::readWholeFile(file));
        timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, other.c_str(), times, 0);
        std::filesystem::rename(other, file);
        break;
    }
    case DiskChange::removed: std::filesystem::remove(file); break;
    }
}

TEST_F(FileEditorTest, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    struct Case {
        const char* what;
        DiskChange change;
        // With a value, exactly one question about the change is expected and this is the reply.
        // Without one, the save must go through unasked.
        std::optional<uint16_t> answer;  // none: no question
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", DiskChange::none, std::nullopt, true},
        {"rewritten, Tak saves", DiskChange::rewritten, cmYes, true},
        {"rewritten, Nie does not", DiskChange::rewritten, cmNo, false},
        {"rewritten, Anuluj does not", DiskChange::rewritten, cmCancel, false},
        {"only its time changed", DiskChange::touched, cmNo, false},
        {"another file of the same size and time", DiskChange::replacedSameSizeAndTime, cmNo, false},
        {"removed: nothing to lose", DiskChange::removed, std::nullopt, true},
    };
    for (const Case& c : cases) {
        requests.clear();
        writeFile(path("a.kci"), "old\r\n");
        EditorWindow* w = open("a.kci");
        ASSERT_NE(w, nullptr) << c.what;
        w->editor()->setText("mine");
        w->editor()->model().setModified(true);
        changeOnDisk(path("a.kci"), c.change);
        // Read after the change and before the save, so a refused save can be checked against the
        // other program's version, not the one that was loaded.
        std::string onDisk = readFile(path("a.kci"));
        if (c.answer) answers[edChangedOnDisk] = {*c.answer};
        term->pushEvent(Event::command(cmSave));
        run();
        // The wrong kind of question fails here as well as a missing or extra one, since the whole
        // list is compared.
        EXPECT_EQ(requestCodes(), c.answer ? std::vector<int>{edChangedOnDisk} : std::vector<int>{}) << c.what;
        if (c.answer) {
            EXPECT_EQ(requests[0].fileName, path("a.kci")) << c.what;
        }
        EXPECT_EQ(readFile(path("a.kci")), c.saved ? "mine" : onDisk) << c.what;
        EXPECT_EQ(w->editor()->modified(), !c.saved) << c.what;
        // A successful save must renew what the editor remembers of the file. If it still compared
        // with the state from loading, this second save would ask about the editor's own write,
        // and the number of requests would grow.
        if (c.saved) {
            // what the editor itself wrote is no change made by another
            w->editor()->model().setModified(true);
            term->pushEvent(Event::command(cmSave));
            run();
            EXPECT_EQ(requests.size(), c.answer ? 1u : 0u) << c.what;
        }
        app->desktop()->destroy(w);
    }
}

TEST_F(FileEditorTest, CloseAndQuitStopWhenTheChangedFileIsNotOverwritten) {
    // Both commands reach the same save: yes to saving leads to the question about the changed
    // file, and no to that one must stop the command, or the text in the window would be lost.
    for (uint16_t command : {cmClose, cmQuit}) {
        requests.clear();
        writeFile(path("a.kci"), "old");
        EditorWindow* w = open("a.kci");
        ASSERT_NE(w, nullptr);
        w->editor()->setText("mine");
        w->editor()->model().setModified(true);
        changeOnDisk(path("a.kci"), DiskChange::rewritten);
        answers[edSaveModify] = {cmYes};
        answers[edChangedOnDisk] = {cmNo};
        term->pushEvent(Event::command(command));
        run();
        EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveModify, edChangedOnDisk})) << command;
        // Asserted before w is used again, since the pointer is good only while the window is
        // still open.
        ASSERT_EQ(app->desktop()->windows().size(), 1u) << command;
        EXPECT_TRUE(w->editor()->modified());
        EXPECT_EQ(readFile(path("a.kci")), "theirs, longer");
        app->desktop()->destroy(w);
    }
}

TEST_F(FileEditorTest, SaveAsAsksAboutTheFileItReadAndNamesTheWindowOnlyOnceSaved) {
    writeFile(path("a.kci"), "old");
    writeFile(path("b.kci"), "another file");
    EditorWindow* w = open("a.kci");
    ASSERT_NE(w, nullptr);
    w->editor()->setText("mine");
    changeOnDisk(path("a.kci"), DiskChange::rewritten);
    // The target is the editor's own file, so the question is about the change on disk and not
    // about replacing a file; the cancel keeps the other program's text.
    answers[edChangedOnDisk] = {cmCancel};
    saveAsName = "a.kci";  // onto the changed file: asked
    term->pushEvent(Event::command(cmSaveAs));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edChangedOnDisk}));
    EXPECT_EQ(readFile(path("a.kci")), "theirs, longer");

    requests.clear();
    // The directory does not exist, so the name is accepted but the file cannot be made. The
    // window takes a new name only after the write has worked.
    saveAsName = "gone/x.kci";  // cannot be created: the window keeps its name
    term->pushEvent(Event::command(cmSaveAs));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edCreateError}));
    EXPECT_EQ(w->editor()->fileName(), path("a.kci"));

    requests.clear();
    // The remembered state belongs to a.kci, which is still changed on disk, but that does not
    // matter for another target.
    saveAsName = "b.kci";  // a file it never read: only the replace question
    answers[edReplaceFile] = {cmYes};
    term->pushEvent(Event::command(cmSaveAs));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edReplaceFile}));
    EXPECT_EQ(readFile(path("b.kci")), "mine");
    EXPECT_EQ(w->editor()->fileName(), path("b.kci"));
}

// Save as onto another existing file asks first; only Tak replaces it (with
// its backup); any other answer leaves both files and the window's name.
TEST_F(FileEditorTest, SaveAsOntoAnExistingFileAsksBeforeReplacingIt) {
    struct Case {
        uint16_t answer;
        bool replaced;
    };
    for (const Case c : {Case{cmNo, false}, Case{cmCancel, false}, Case{cmYes, true}}) {
        requests.clear();
        writeFile(path("mine.kci"), "mine");
        writeFile(path("theirs.kci"), "theirs");
        // A backup left by an earlier round would hide a missing one, so whether it exists must
        // depend on this round alone.
        std::filesystem::remove(path("theirs.BAK"));
        EditorWindow* w = open("mine.kci");
        ASSERT_NE(w, nullptr);
        w->editor()->setText("edited");
        saveAsName = "theirs.kci";
        answers[edReplaceFile] = {c.answer};
        term->pushEvent(Event::command(cmSaveAs));
        run();
        EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edReplaceFile})) << c.answer;
        EXPECT_EQ(requests[1].fileName, path("theirs.kci"));
        EXPECT_EQ(readFile(path("theirs.kci")), c.replaced ? "edited" : "theirs") << c.answer;
        EXPECT_EQ(exists(path("theirs.BAK")), c.replaced) << c.answer;
        // Saving under another name leaves the file the window came from as it was, whatever the
        // answer.
        EXPECT_EQ(readFile(path("mine.kci")), "mine");
        EXPECT_EQ(w->editor()->fileName(), path(c.replaced ? "theirs.kci" : "mine.kci")) << c.answer;
        app->desktop()->destroy(w);
    }
}

// A name another window holds is asked about even once its file is gone;
// the editor's own name is not.
TEST_F(FileEditorTest, SaveAsOntoANameAnotherWindowHoldsAsks) {
    writeFile(path("held.kci"), "held");
    EditorWindow* holder = open("held.kci");
    EditorWindow* w = open("");
    ASSERT_TRUE(holder && w);
    // With the file gone, the window that holds the name is the only reason left to ask.
    std::filesystem::remove(path("held.kci"));
    w->editor()->setText("new");
    saveAsName = "held.kci";
    answers[edReplaceFile] = {cmNo};
    term->pushEvent(Event::command(cmSaveAs));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edReplaceFile}));
    EXPECT_FALSE(exists(path("held.kci")));
    EXPECT_EQ(w->editor()->fileName(), "");

    requests.clear();
    saveAsName = "held.kci";
    term->pushEvent(Event::command(cmSaveAs));
    // The command is only queued so far. Selecting the window before run() sends it to the holder,
    // which may write to its own name without the replace question and so creates the file again.
    holder->select();
    run();
    EXPECT_EQ(requestCodes(), std::vector<int>{edSaveAs});
    EXPECT_EQ(readFile(path("held.kci")), "held");

    // Tak: both windows hold the name, and the holder's next save asks
    // before it writes over the text saved under it.
    requests.clear();
    answers[edReplaceFile] = {cmYes};
    answers[edChangedOnDisk] = {cmNo};
    term->pushEvent(Event::command(cmSaveAs));
    // Now the untitled window gets the command and, with yes, writes "new" under the shared name.
    // That changes the file behind the holder's back, so its save in the second run asks, and no
    // keeps "new".
    w->select();
    run();
    term->pushEvent(Event::command(cmSave));
    holder->select();
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edReplaceFile, edChangedOnDisk}));
    EXPECT_EQ(readFile(path("held.kci")), "new");
}

// A relative name saved after the current directory was removed goes to
// that directory by its name, and fails there with request 3.
TEST_F(FileEditorTest, SaveAsIntoARemovedCurrentDirectoryCannotCreateTheFile) {
    std::filesystem::create_directory(path("gone"));
    std::filesystem::current_path(path("gone"));
    // Called for its effect, not its result: it has to happen while the directory still exists,
    // because the system can no longer give its path after the removal below.
    currentDirectory();  // noted, as the program notes each directory it changes to
    EditorWindow* w = open("");
    ASSERT_NE(w, nullptr);
    std::filesystem::remove(path("gone"));
    w->editor()->setText("text");
    saveAsName = "kolcan_removed_cwd_probe.kci";
    term->pushEvent(Event::command(cmSaveAs));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveAs, edCreateError}));
    EXPECT_EQ(requests[1].fileName, path("gone/" + saveAsName));
    // The name must not end up in the root directory, as it would if the lost directory were taken
    // for an empty path.
    EXPECT_FALSE(exists("/" + saveAsName));
    EXPECT_EQ(w->editor()->fileName(), "");
}

// Nie to the replace question is a cancelled save: the quit waiting on it stops.
TEST_F(FileEditorTest, QuitStopsWhenSaveAsMayNotReplaceTheFile) {
    writeFile(path("other.kci"), "other");
    EditorWindow* w = open("");
    ASSERT_NE(w, nullptr);
    w->editor()->setText("draft");
    w->editor()->model().setModified(true);
    // Yes to saving an untitled text leads to the question for a name, and that name belongs to an
    // existing file. The no that follows has to travel back through the save to the quit, which
    // keeps the window and its unsaved draft.
    answers[edSaveUntitled] = {cmYes};
    answers[edReplaceFile] = {cmNo};
    saveAsName = "other.kci";
    term->pushEvent(Event::command(cmQuit));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edSaveUntitled, edSaveAs, edReplaceFile}));
    EXPECT_EQ(app->desktop()->windows().size(), 1u);
    EXPECT_TRUE(w->editor()->modified());
    EXPECT_EQ(readFile(path("other.kci")), "other");
}

}  // namespace
}  // namespace tui
