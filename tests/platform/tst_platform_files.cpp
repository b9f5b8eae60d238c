// The windowing layer with small forms of its own: text files read into a pane: encodings, limits,
// memory, locks and failures.
#include "PlatformFixture.h"

// Checks the way from a file's bytes to a pane's text, and what comes of a read that cannot be
// done. Tests that need a file of their own move into a fresh temporary directory, create the file
// there and read it through a form's LoadFromFile or straight through ReadTextFile. ReadTextFile
// has three outcomes to tell apart: the text, an empty optional when the file passes the limit,
// and EFOpenError when it is missing, not a regular file or held by a writer. The working
// directory belongs to the whole process, so a test sets its own before it uses a relative name.
class TestPlatformFiles : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start (RunProgram), so that reads can tell an open writer.
    void initTestCase() { AllowReadLeases(); }
    // Runs before each test function and again before each data row, so no row sees application
    // state left by the one before.
    void init() { m_app = std::make_unique<TApplication>(); }
    void cleanup() { m_app.reset(); }

    void windows1250AgainstIconv()
    {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
        QVERIFY(cd != iconv_t(-1));
        for (int byte = 0; byte < 256; ++byte) {
            char in = char(byte);
            char16_t out = 0;
            char *inPtr = &in;
            char *outPtr = reinterpret_cast<char *>(&out);
            size_t inLeft = 1, outLeft = 2;
            // Null arguments put the converter back into its initial state, so a byte that failed
            // cannot affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // The five bytes the code page leaves undefined pass through as C1 code points.
            const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            // For 0x81 iconv fails and out stays 0, so U+0081 is expected; for 0xF8 it gives
            // U+0159, the letter ř.
            const char16_t expected = defined ? out : char16_t(byte);
            QCOMPARE(defined,
                     byte != 0x81 && byte != 0x83 && byte != 0x88 && byte != 0x90 && byte != 0x98);
            QCOMPARE(SystemAnsiCodePage()[size_t(byte)], expected);
        }
        iconv_close(cd);
    }
    void fileGoesInAsItsTextWould_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString prose = QString::fromUtf16(u"Kód\r\nznaku\rje\n\npořadí\n");
        // Both start with U+FEFF in their own byte order, which is what tells the two encodings
        // apart.
        QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
        for (QChar c : prose) {
            // The low byte goes first here and second in the big-endian copy: ř, U+0159, becomes
            // 59 01 and 01 59.
            utf16le += char(c.unicode() & 0xFF);
            utf16le += char(c.unicode() >> 8);
            utf16be += char(c.unicode() >> 8);
            utf16be += char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-8, every kind of line break") << "\xEF\xBB\xBF" + prose.toUtf8();
        QTest::newRow("UTF-16 LE") << utf16le;
        QTest::newRow("UTF-16 BE") << utf16be;
        // The literal is split after \xF3 and \xF8 because the d and the a that follow are
        // hexadecimal digits and would be taken into the escape.
        QTest::newRow("Windows-1250") << QByteArray("K\xF3"
                                                    "d\r\nznaku\rje\n\npo\xF8"
                                                    "ad\xED\n");
        QTest::newRow("control characters") << QByteArray("\xEF\xBB\xBF"
                                                          "a\x01\x01"
                                                          "b\tc\x7F\r\n\x1B");
        // CC 81 is U+0301, the combining acute accent, so 30 marks follow the x.
        QTest::newRow("marks stacked past 30")
            << "\xEF\xBB\xBF\xD8\x80x" + QByteArray("\xCC\x81").repeated(30);
        // The length is given because a QByteArray made from a plain literal would end at the NUL:
        // 3 bytes of mark, ab, the NUL and cd make 8.
        QTest::newRow("U+0000 cuts it") << QByteArray("\xEF\xBB\xBF"
                                                      "ab\0cd",
                                                      8);
        // C3 opens a two-byte sequence, but the parenthesis after it is no continuation byte.
        QTest::newRow("ill-formed UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                        "ok\xC3(");
        QTest::newRow("empty") << QByteArray();
    }
    // Whichever way a file's text goes in, the pane holds and shows what setting the text it
    // decodes to gives.
    void fileGoesInAsItsTextWould()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("doc.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // One form takes the file and the other the decoded text, so the two routes are compared
        // with each other and no expected text has to be kept for each row.
        TMemoForm loaded(nullptr), set(nullptr);
        ReadForm(&loaded, kMemoForm);
        ReadForm(&set, kMemoForm);
        loaded.Memo->Lines()->LoadFromFile(u"doc.txt");
        // The view carries its size, so a NUL inside the bytes reaches DecodeText instead of
        // ending them early.
        set.Memo->SetText(DecodeText(std::string_view(bytes.constData(), size_t(bytes.size())),
                                     SystemAnsiCodePage()));
        QCOMPARE(Q(loaded.Memo->Text()), Q(set.Memo->Text()));
        QCOMPARE(loaded.Memo->Lines()->Count(), set.Memo->Lines()->Count());
        const auto *shown = loaded.Window()->findChild<QPlainTextEdit *>("Memo");
        const auto *expected = set.Window()->findChild<QPlainTextEdit *>("Memo");
        QCOMPARE(shown->toPlainText(), expected->toPlainText());
        QCOMPARE(MeasureMemoDocument(*shown->document(), true).hiddenRuns,
                 MeasureMemoDocument(*expected->document(), true).hiddenRuns);
        // Loading must leave the cursor at the start of the text, not at its end.
        QCOMPARE(shown->textCursor().position(), 0);
    }
    void onlyTextBeforeNulHasToFit()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("doc.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Six bytes are the 3 of the mark, the a, the written NUL and the literal's own closing
        // NUL. The line breaks after them are as many as a pane refuses for having too many lines,
        // so the load succeeds only if the text is cut at the NUL before it is measured.
        file.write(QByteArray("\xEF\xBB\xBF"
                              "a\0",
                              6)
                   + QByteArray(int(MemoBudget / MemoLineCost) + 1, '\n'));
        file.close();
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        form.Memo->Lines()->LoadFromFile(u"doc.txt");
        QVERIFY(form.Memo->Text() == u"a");
    }
    // A regular file that never ends is read only up to the limit.
    void endlessFileStopsAtTheLimit()
    {
        if (!QFile::exists("/proc/self/pagemap"))
            QSKIP("no /proc/self/pagemap here");
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QFile::link("/proc/self/pagemap", "doc.txt"));
        // Passing the limit gives an empty optional and no exception; with a limit of 0 the first
        // byte is already too much.
        QVERIFY(!ReadTextFile(u"doc.txt", 1 << 20));
        QVERIFY(ReadTextFile(u"doc.txt", 0) == std::nullopt);
    }
    // A file that reports no size but ends is read whole, however far beyond its first block:
    // the memory map of this process, with a line for each of its many mappings.
    void fileBeyondItsSizeIsReadWhole()
    {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        if (!maps.open(QIODevice::ReadOnly) || maps.readAll().size() < (1 << 17))
            QSKIP("no /proc/self/smaps of over 128 KiB here");
        // The limit of 64 MiB lies far above the map's size, so it plays no part here. The map may
        // change between the two reads, so the result is judged by its size, its last byte and its
        // content, not against the first read.
        const std::optional<std::string> read = ReadTextFile(u"/proc/self/smaps", 1 << 26);
        QVERIFY(read);
        QVERIFY(read->size() > (1 << 17));
        QVERIFY(read->back() == '\n');
        QVERIFY(read->find("VmFlags:") != std::string::npos);
        // A NUL here would mean that unfilled buffer space was returned as text.
        QVERIFY(read->find('\0') == std::string::npos);
    }
    void outOfMemoryIsSaidPlainly()
    {
        TTestForm form(nullptr);
        ReadForm(&form, "object F: TTestForm\n  object Button: TButton\n    OnClick = FailAlloc\n"
                        "  end\n  object Timer: TTimer\n  end\nend");
        // Must exist before the click, because the error box runs its own loop and Click returns
        // only once the box is closed.
        ErrorBoxAnswerer answerer;
        form.Button->Click();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Out of memory.")});
    }
    void readFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("directory") << "directory"
                                   << "Is a directory";
        QTest::newRow("FIFO") << "fifo"
                              << "It is not a regular file";
        QTest::newRow("device") << "device"
                                << "It is not a regular file";
        // On Linux open() fails on a socket with an error of its own, yet the reason expected is
        // the same as for the FIFO.
        QTest::newRow("socket, which cannot be opened") << "socket"
                                                        << "It is not a regular file";
        QTest::newRow("locked for writing") << "locked"
                                            << "The file is held open by another program";
        QTest::newRow("open for writing, no lock") << "writer"
                                                   << "The file is held open by another program";
        QTest::newRow("working directory removed") << "removed"
                                                   << "No such file or directory";
    }
    void readFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        // Taken while the directory still exists: in the "removed" case canonicalPath() would
        // later be empty, and the message must still name the full path.
        const QString folder = QDir::current().canonicalPath();
        QProcess holder;
        if (kind == "directory")
            QVERIFY(QDir().mkdir("doc.txt"));
        if (kind == "fifo")
            QCOMPARE(::mkfifo("doc.txt", 0600), 0);
        if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", "doc.txt"));
        const int socket = kind == "socket" ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
        // A failed check returns from the function at once, so the socket is closed by a guard and
        // not by a last line.
        const auto closeSocket = qScopeGuard([socket] {
            if (socket >= 0)
                ::close(socket);
        });
        if (kind == "socket") {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The relative name also keeps within sun_path, which holds about a hundred bytes and
            // might be too short for a temporary directory's full path.
            std::strcpy(address.sun_path, "doc.txt");
            QCOMPARE(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        }
        if (kind == "locked" || kind == "writer") {
            QFile file("doc.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.close();
            // The test's own writer is closed by now, so the holder is the one that counts. In the
            // writer case >> keeps the x already in the file, and exec turns the shell into sleep,
            // so that killing the process closes its descriptor.
            if (kind == "locked")
                holder.start("flock", {"-x", "doc.txt", "sh", "-c", "echo held; sleep 30"});
            else
                holder.start("sh", {"-c", "exec 3>>doc.txt; echo held; exec sleep 30"});
            // "held" is printed only after the file is locked or opened; reading before that would
            // be a race.
            QVERIFY(holder.waitForReadyRead(5000));
        }
        if (kind == "removed")
            QVERIFY(QDir().rmdir(folder));
        try {
            ReadTextFile(u"doc.txt", 1 << 20);
            QFAIL("read");
        } catch (const EFOpenError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot open file \"%1/doc.txt\". %2").arg(folder, reason));
        }
        // Where no holder was started, both calls do nothing.
        holder.kill();
        holder.waitForFinished();
        // Once the other program has let go, the file reads.
        if (kind == "writer")
            QCOMPARE(ReadTextFile(u"doc.txt", 1 << 20).value_or(""), std::string("x"));
        // The temporary directory is deleted when the function ends, so the process first moves to
        // one that stays.
        QDir::setCurrent(QDir::tempPath());
    }
    void namesMatchIgnoringCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("T11_UVOD.TXT");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
        file.close();
        // The limit is inclusive: three bytes pass a limit of 3.
        QCOMPARE(ReadTextFile(u"t11_uvod.txt", 3).value_or(""), std::string("abc"));
    }

private:
    std::unique_ptr<TApplication> m_app;
};

// The class is declared in a .cpp file, so the moc output has to be included below it for the test
// to link.
QTEST_MAIN(TestPlatformFiles)
#include "tst_platform_files.moc"
