#include "platform/crypto/KvnPasswordHash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    const QString stored = KvnPasswordHash::Hash(QStringLiteral("Zażółć#2024"), 1000);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("PBKDF2-SHA256$1000$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Zażółć")));
    EXPECT_TRUE(KvnPasswordHash::IsHash(stored));
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Zażółć#2024"), stored));
    EXPECT_FALSE(KvnPasswordHash::Verify(QStringLiteral("zażółć#2024"), stored));
    EXPECT_FALSE(KvnPasswordHash::Verify(QString(), stored));
    // A fresh salt every time: equal passwords give different stored values.
    EXPECT_NE(KvnPasswordHash::Hash(QStringLiteral("Zażółć#2024"), 1000), stored);
}

TEST(PasswordHash, RefusesWhatIsNoHash) {
    for (const char* stored :
         {"", "Haslo1", "PBKDF2-SHA256$0$AAAA$AAAA", "PBKDF2-SHA256$x$AAAA$AAAA", "PBKDF2-SHA256$1000$$AAAA",
          "PBKDF2-SHA256$1000$@@@$AAAA", "MD5$1000$AAAA$AAAA"}) {
        EXPECT_FALSE(KvnPasswordHash::IsHash(QString::fromLatin1(stored))) << stored;
        EXPECT_FALSE(KvnPasswordHash::Verify(QString::fromLatin1(stored), QString::fromLatin1(stored)))
            << stored;
    }
}
