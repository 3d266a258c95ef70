#include "orders/record/fAgfa.h"

#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <algorithm>
#include <array>

namespace {

struct Przebieg {
    bool proba = false;
    std::unique_ptr<TfrmAgfa> link;
};

Przebieg& Stan() {
    static Przebieg stan;
    return stan;
}

constexpr int kBufor = 64;

// The output buffer's preset content: blanks, so that a library writing fewer characters than it
// reports leaves no stray text behind them.
std::array<char16_t, kBufor + 1> Wyjscie() {
    std::array<char16_t, kBufor + 1> bufor{};
    std::fill(bufor.begin(), bufor.end() - 1, u' ');
    return bufor;
}

std::array<char16_t, kBufor + 1> Wejscie(const QString& text) {
    std::array<char16_t, kBufor + 1> bufor{};
    const QString czesc = text.left(kBufor);
    std::copy(czesc.utf16(), czesc.utf16() + czesc.size(), bufor.begin());
    return bufor;
}

QString DoZera(const std::array<char16_t, kBufor + 1>& bufor) {
    const auto koniec = std::find(bufor.begin(), bufor.end() - 1, u'\0');
    return QString::fromUtf16(bufor.data(), qsizetype(koniec - bufor.begin()));
}

} // namespace

TfrmAgfa::KontekstFactory& TfrmAgfa::Kontekst() {
    static KontekstFactory factory;
    return factory;
}

TfrmAgfa::KryptoFactory& TfrmAgfa::Krypto() {
    static KryptoFactory factory;
    return factory;
}

TfrmAgfa::TfrmAgfa(std::unique_ptr<IKontekstSerweraAgfa> kontekst, std::unique_ptr<IKryptoAgfa> krypto)
    : m_kontekst(std::move(kontekst)), m_krypto(std::move(krypto)) {}

void TfrmAgfa::Loguj(const QString& error) {
    if (TKvnProgram* program = TKvnProgram::Current())
        program->LogAppend(QStringLiteral("Brak dostępu do serwera Agfa : ") + error);
}

bool TfrmAgfa::PolaczZAgfa() {
    Przebieg& stan = Stan();
    if (!stan.proba) {
        stan.proba = true;
        try {
            if (!Kontekst())
                throw EKvnError(
                    QStringLiteral("Brak komponentów serwera kontekstu przeglądarki na tym komputerze"));
            std::unique_ptr<IKontekstSerweraAgfa> kontekst = Kontekst()();
            kontekst->Polacz();
            std::unique_ptr<IKryptoAgfa> krypto = Krypto() ? Krypto()() : nullptr;
            if (!krypto)
                throw EKvnError(QStringLiteral("Brak biblioteki mitra_crypto.dll"));
            stan.link.reset(new TfrmAgfa(std::move(kontekst), std::move(krypto)));
            stan.link->FActiveAgfa = true;
        } catch (const EKvnError& e) {
            stan.link.reset();
            Loguj(e.Message());
        } catch (const std::exception& e) {
            stan.link.reset();
            Loguj(QString::fromLocal8Bit(e.what()));
        }
    }
    return stan.link != nullptr;
}

TfrmAgfa* TfrmAgfa::Link() {
    return Stan().link.get();
}

void TfrmAgfa::NowyPrzebieg() {
    Stan().proba = false;
    Stan().link.reset();
}

bool TfrmAgfa::LoginAgfa(const QString& user, const QString& password) {
    try {
        m_kontekst->Zaloguj(user, EncryptPasswordAnsi(password));
        FLoggedAgfa = true;
        return true;
    } catch (const EKvnError& e) {
        Loguj(e.Message());
    } catch (const std::exception& e) {
        Loguj(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

QString TfrmAgfa::EncryptPasswordAnsi(const QString& password) {
    if (password.isEmpty())
        return {};
    auto wejscie = Wejscie(password);
    auto wyjscie = Wyjscie();
    const int n =
        m_krypto->Encrypt(wejscie.data(), wyjscie.data(), int(std::min<qsizetype>(password.size(), kBufor)));
    if (n <= 0)
        return {};
    QString wynik = DoZera(wyjscie);
    return wynik.size() < n ? wynik.leftJustified(n, u' ') : wynik.left(n);
}

QString TfrmAgfa::DecryptPasswordAnsi(const QString& text) {
    auto wejscie = Wejscie(text);
    auto wyjscie = Wyjscie();
    if (m_krypto->Decrypt(wejscie.data(), wyjscie.data(), int(std::min<qsizetype>(text.size(), kBufor))) <= 0)
        return {};
    return DoZera(wyjscie);
}

void TfrmAgfa::AddToDisplayList(const QString& patient, const QString& accession) {
    m_kontekst->Akcja(QStringLiteral("ADD_TO_DISPLAY_LIST"), patient, {}, accession);
}

void TfrmAgfa::LogoutAgfa() {
    if (!FLoggedAgfa)
        return;
    m_kontekst->Akcja(QStringLiteral("LOGOUT"), QStringLiteral("IMPAX"));
    FLoggedAgfa = false;
}

void TfrmAgfa::ResetDisplayList() {
    m_kontekst->ResetDisplayList();
}

void TfrmAgfa::ShowDisplayList() {
    m_kontekst->ShowDisplayList();
}

void TfrmAgfa::SyncDisplay(const QString& patient, const QString& accession) {
    m_kontekst->Akcja(QStringLiteral("SYNC_DISPLAY"), patient, {}, accession);
}

void TfrmAgfa::GetUidByPINDACN(const QString& patient, const QString& accession) {
    m_kontekst->Akcja(QStringLiteral("GETUIDBYPIDACN"), patient, {}, accession);
}

void TfrmAgfa::BlankDisplay() {
    m_kontekst->Akcja(QStringLiteral("BLANK_DISPLAY"));
}

void TfrmAgfa::HideSelect() {
    m_kontekst->Akcja(QStringLiteral("HIDE_SELECT"));
}

void TfrmAgfa::ShowSelect() {
    m_kontekst->Akcja(QStringLiteral("SHOW_SELECT"));
}

void TfrmAgfa::SetFocus() {
    m_kontekst->Akcja(QStringLiteral("SET_FOCUS"), QStringLiteral("IMPAX"));
}

void TfrmAgfa::SetWindowState(const QString& state) {
    m_kontekst->Akcja(QStringLiteral("SET_WINDOW_STATE"), state);
}

void TfrmAgfa::UpdateStudyStatus(const QString& patient, const QString& status, const QString& accession) {
    m_kontekst->Akcja(QStringLiteral("UPDATE_STUDY_STATUS"), patient, status, accession);
}

void TfrmAgfa::RollbackInProgressStudy(const QString& studyUid) {
    m_kontekst->Akcja(QStringLiteral("ROLLBACK_IN_PROGRESS_STUDY"), studyUid);
}

void TfrmAgfa::FeedProperties(const QString& studyUid, const QString& accession, const QString& patient) {
    m_kontekst->FeedProperties(studyUid, accession, patient);
}
