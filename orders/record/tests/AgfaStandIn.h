#pragma once

#include "orders/record/fAgfa.h"

#include <QStringList>
#include <algorithm>

// The PACS viewer's context server as the record windows' tests see it: each login and action
// written down, in order.
class KontekstAgfy : public IKontekstSerweraAgfa {
public:
    explicit KontekstAgfy(QStringList& wywolania) : m_wywolania(wywolania) {}
    void Polacz() override {}
    void Zaloguj(const QString& user, const QString&) override {
        m_wywolania << QStringLiteral("Zaloguj ") + user;
    }
    void Akcja(const QString& action, const QString& p1, const QString& p2, const QString& p3) override {
        m_wywolania << QStringList{action, p1, p2, p3}.join(u'|');
    }
    void ResetDisplayList() override {}
    void ShowDisplayList() override {}
    void FeedProperties(const QString&, const QString&, const QString&) override {}

private:
    QStringList& m_wywolania;
};

class KryptoAgfy : public IKryptoAgfa {
public:
    int Encrypt(const char16_t* input, char16_t* output, int length) override {
        std::copy(input, input + length, output);
        output[length] = u'\0';
        return length;
    }
    int Decrypt(const char16_t* input, char16_t* output, int length) override {
        return Encrypt(input, output, length);
    }
};
