#include "platform/core/KvnError.h"
#include "platform/crypto/KvnSecretBox.h"

#include <gtest/gtest.h>

// The box reaches libcrypto through the library opened by name: what it seals opens again under the
// same key only, and a changed value is refused.
TEST(SecretBox, OpensWhatItSealedUnderTheSameKeyOnly) {
    const QByteArray key(KvnSecretBox::kKeySize, '\x5a');
    const QString sealed = KvnSecretBox::Seal(QStringLiteral("Hasło SMS-ów"), key);
    EXPECT_TRUE(KvnSecretBox::IsSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("Hasło")));
    EXPECT_EQ(KvnSecretBox::Open(sealed, key), QStringLiteral("Hasło SMS-ów"));
    EXPECT_NE(KvnSecretBox::Seal(QStringLiteral("Hasło SMS-ów"), key), sealed);

    QString changed = sealed;
    changed[changed.size() - 3] = changed.at(changed.size() - 3) == u'A' ? u'B' : u'A';
    for (const auto& [stored, other] :
         {std::pair{sealed, QByteArray(KvnSecretBox::kKeySize, '\x5b')}, std::pair{changed, key}}) {
        try {
            KvnSecretBox::Open(stored, other);
            ADD_FAILURE() << "opened";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można odczytać zabezpieczonego hasła"));
        }
    }
}
