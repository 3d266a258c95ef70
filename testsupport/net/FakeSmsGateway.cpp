#include "testsupport/net/FakeSmsGateway.h"

#include <QUrl>

namespace {

const QStringList kPaths{QStringLiteral("/sms.do"),
                         QStringLiteral("/playsms"),
                         QStringLiteral("/plus/sendsms.aspx"),
                         QStringLiteral("/plus/package.aspx"),
                         QStringLiteral("/plus/getsms.aspx"),
                         QStringLiteral("/plus/confirmsms.aspx")};

} // namespace

FakeSmsGateway::FakeSmsGateway(bool requireClientCertificate) : m_bed(requireClientCertificate) {
    for (const QString& path : kPaths) {
        m_bed.Server().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            QByteArray answer = m_answers.value(path, "0\n1");
            if (path.endsWith(QStringLiteral("getsms.aspx"))) {
                answer = "0\n-1";
                bool offered = false;
                for (auto it = m_offered.cbegin(); it != m_offered.cend(); ++it) {
                    if (!m_confirmed.contains(it.key())) {
                        answer = it.value();
                        offered = true;
                        break;
                    }
                }
                if (!offered && !m_incoming.empty()) {
                    answer = m_incoming.front();
                    m_incoming.pop_front();
                }
            } else if (path.endsWith(QStringLiteral("confirmsms.aspx"))) {
                m_confirmed << Value(ParseForm(QByteArray::fromStdString(req.body)), QStringLiteral("smsId"));
            }
            res.set_content(answer.toStdString(), "text/plain; charset=utf-8");
        });
    }
}

void FakeSmsGateway::SetAnswer(const QString& path, const QByteArray& answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = answer;
}

void FakeSmsGateway::QueueIncoming(const QByteArray& answer) {
    std::lock_guard lock(m_mutex);
    m_incoming.push_back(answer);
}

void FakeSmsGateway::OfferUntilConfirmed(const QString& id, const QByteArray& answer) {
    std::lock_guard lock(m_mutex);
    m_offered[id] = answer;
}

QList<QPair<QString, QString>> FakeSmsGateway::ParseForm(const QByteArray& body) {
    QList<QPair<QString, QString>> form;
    for (const QByteArray& part : body.split('&')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray value = part.mid(eq + 1);
        value.replace('+', ' ');
        form.append({QUrl::fromPercentEncoding(part.left(eq)), QUrl::fromPercentEncoding(value)});
    }
    return form;
}

QStringList FakeSmsGateway::Values(const QList<QPair<QString, QString>>& form, const QString& name) {
    QStringList values;
    for (const auto& [key, value] : form) {
        if (key == name)
            values << value;
    }
    return values;
}

QString FakeSmsGateway::Value(const QList<QPair<QString, QString>>& form, const QString& name) {
    const QStringList values = Values(form, name);
    return values.isEmpty() ? QString() : values.first();
}

QList<QList<QPair<QString, QString>>> FakeSmsGateway::Forms(const QString& path) const {
    QList<QList<QPair<QString, QString>>> forms;
    for (const FakeHttpRequest& request : const_cast<HttpsTestBed&>(m_bed).Server().Requests()) {
        if (request.Path == path)
            forms << ParseForm(request.Body);
    }
    return forms;
}

int FakeSmsGateway::Count(const QString& path) const {
    return int(Forms(path).size());
}

QStringList FakeSmsGateway::Confirmed() const {
    std::lock_guard lock(m_mutex);
    return m_confirmed;
}
