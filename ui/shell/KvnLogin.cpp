#include "ui/shell/KvnLogin.h"

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TdlgLogin::TdlgLogin(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Logowanie"));
    auto* form = new QFormLayout;
    m_user = new TKvnEdit(this);
    m_user->setObjectName(QStringLiteral("User"));
    m_password = new TKvnEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_baza = new TKvnComboBox(this);
    m_baza->setObjectName(QStringLiteral("Baza"));
    m_baza->setMaxVisibleItems(20);
    m_bazaLabel = new QLabel(QStringLiteral("Baza"), this);
    form->addRow(new QLabel(QStringLiteral("Użytkownik"), this), m_user);
    form->addRow(new QLabel(QStringLiteral("Hasło"), this), m_password);
    form->addRow(m_bazaLabel, m_baza);
    DataLayout()->addLayout(form);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
}

TLoginObj* TdlgLogin::Exchange() const {
    return Kontekst<TKontekstLogowania>().Wymiana;
}

void TdlgLogin::Install() {
    TdlgDialogs::Install();
    const TLoginObj* exchange = Exchange();
    const std::optional<QStringList> list = exchange ? exchange->PWykazBaz : std::nullopt;
    if (list) {
        m_baza->SetLocalDictionary(*list);
        const TKvnDictionaryLines lines(*list);
        m_baza->SetValue(lines.Count() > 0 ? lines.Key(0) : QString());
    }
    m_baza->setVisible(bool(list));
    m_bazaLabel->setVisible(bool(list));
    m_user->setText(exchange ? exchange->PUsr.trimmed() : QString());
    m_password->setText(exchange ? exchange->PHsl.trimmed() : QString());

    const int databases = list ? int(TKvnDictionaryLines(*list).Count()) : 0;
    if (!list)
        m_firstFocus = m_user;
    else if (databases == 1)
        m_firstFocus = m_user->text().isEmpty() ? static_cast<QWidget*>(m_user) : m_password;
    else
        m_firstFocus = m_baza;
    m_focusPending = true;
}

void TdlgLogin::KvnTestForm() {
    if (!Installed)
        return;
    if (m_focusPending && m_firstFocus) {
        m_focusPending = false;
        m_firstFocus->setFocus();
    }
    const bool bazaOk = m_baza->isHidden() || !m_baza->Value().isEmpty();
    SetFormState(QStringLiteral("SADANE"),
                 bazaOk && !m_user->text().trimmed().isEmpty() && !m_password->text().trimmed().isEmpty());
}

void TdlgLogin::OkExecute() {
    if (TLoginObj* exchange = Exchange()) {
        exchange->PUsr = m_user->text().trimmed();
        exchange->PHsl = m_password->text().trimmed();
        exchange->PBaza = m_baza->isHidden() ? QString() : m_baza->Value();
    }
    TdlgDialogs::OkExecute();
}

bool LoginDialog(const std::optional<QStringList>& databases, QString& user, QString& password,
                 QString& database) {
    static QPointer<TdlgLogin> dialog;
    TLoginObj exchange;
    exchange.PWykazBaz = databases;
    exchange.PUsr = user;
    exchange.PHsl = password;
    if (!ExecuteDialog(dialog, TKontekstLogowania{&exchange}, true))
        return false;
    user = exchange.PUsr;
    password = exchange.PHsl;
    database = exchange.PBaza;
    return true;
}

QStringList LoginDatabaseList(const TKvnParamList& iniFile) {
    QStringList lines;
    for (const QString& section : iniFile.SectionNames())
        if (iniFile.IsKey(section, QStringLiteral("SERVER NAME")))
            lines << section + u'=' + section;
    return lines;
}
