// Replays a fuzz target's committed corpus as a plain test, so every build checks that the
// inputs once found (and the seeds) still run clean.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzCorpus, EveryEntryRunsClean) {
    const QDir corpus(QStringLiteral(ZELVO_FUZZ_CORPUS));
    const QStringList entries = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(entries.isEmpty()) << "no corpus in " << ZELVO_FUZZ_CORPUS;
    for (const QString& name : entries) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         size_t(bytes.size())),
                  0);
    }
}
