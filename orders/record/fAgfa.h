#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The viewer's context server as the link drives it: one action with up to three text
// parameters, its own display-list calls, and the study identifiers fed to it.
class IKontekstSerweraAgfa {
public:
    virtual ~IKontekstSerweraAgfa() = default;
    // Connects to the viewer's context server on this workstation; raises EKvnError on failure.
    virtual void Polacz() = 0;
    // Gives the user name and the encrypted password and asks the server to validate the user;
    // raises EKvnError when it refuses.
    virtual void Zaloguj(const QString& user, const QString& encryptedPassword) = 0;
    virtual void Akcja(const QString& action, const QString& p1 = {}, const QString& p2 = {},
                       const QString& p3 = {}) = 0;
    virtual void ResetDisplayList() = 0;
    virtual void ShowDisplayList() = 0;
    virtual void FeedProperties(const QString& studyUid, const QString& accession,
                                const QString& patient) = 0;
};

// The vendor's password library: "Encrypt" and "Decrypt" over buffers of 64 wide characters, the
// answer the length of the result (0: none).
class IKryptoAgfa {
public:
    virtual ~IKryptoAgfa() = default;
    virtual int Encrypt(const char16_t* input, char16_t* output, int length) = 0;
    virtual int Decrypt(const char16_t* input, char16_t* output, int length) = 0;
};

// The link to the PACS viewer running on the workstation, one per program run: the first
// PolaczZAgfa tries to connect and every later call only answers whether that succeeded. The
// viewer's components and its password library exist only on the workstations the viewer is
// installed on; this system runs on none of them, so by default the connection fails (the reason
// goes to the program log, nothing is shown) and the callers tell the user the viewer is not
// available here. The factories let an installation or a test put its own components in place.
class TfrmAgfa : public QObject {
    Q_OBJECT

public:
    using KontekstFactory = std::function<std::unique_ptr<IKontekstSerweraAgfa>()>;
    using KryptoFactory = std::function<std::unique_ptr<IKryptoAgfa>()>;
    static KontekstFactory& Kontekst();
    static KryptoFactory& Krypto();

    // Connects on the first call of the run; afterwards answers whether the link exists.
    static bool PolaczZAgfa();
    // The link of the run, null until a connection succeeded.
    static TfrmAgfa* Link();
    // A new program run: the link is dropped and the next PolaczZAgfa tries again.
    static void NowyPrzebieg();

    bool FActiveAgfa = false;
    bool FLoggedAgfa = false;

    bool LoginAgfa(const QString& user, const QString& password);
    QString EncryptPasswordAnsi(const QString& password);
    QString DecryptPasswordAnsi(const QString& text);
    void AddToDisplayList(const QString& patient, const QString& accession);

    void LogoutAgfa();
    void ResetDisplayList();
    void ShowDisplayList();
    void SyncDisplay(const QString& patient, const QString& accession);
    void GetUidByPINDACN(const QString& patient, const QString& accession);
    void BlankDisplay();
    void HideSelect();
    void ShowSelect();
    void SetFocus();
    void SetWindowState(const QString& state);
    void UpdateStudyStatus(const QString& patient, const QString& status, const QString& accession);
    void RollbackInProgressStudy(const QString& studyUid);
    void FeedProperties(const QString& studyUid, const QString& accession, const QString& patient);

private:
    TfrmAgfa(std::unique_ptr<IKontekstSerweraAgfa> kontekst, std::unique_ptr<IKryptoAgfa> krypto);
    static void Loguj(const QString& error);

    std::unique_ptr<IKontekstSerweraAgfa> m_kontekst;
    std::unique_ptr<IKryptoAgfa> m_krypto;
};
