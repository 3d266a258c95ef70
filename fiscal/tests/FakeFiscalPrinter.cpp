#include "fiscal/tests/FakeFiscalPrinter.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char ESC = 0x1B;
constexpr char ENQ = 0x05;
constexpr char CAN = 0x18;

QByteArray Check(const QByteArray& body) {
    unsigned char check = 0xFF;
    for (const char byte : body)
        check ^= static_cast<unsigned char>(byte);
    return QByteArray::number(check, 16).toUpper().rightJustified(2, '0');
}

// The order letters after the leading numbers: "$l" of "3;0$lKawa...".
QByteArray Command(const QByteArray& body, QByteArray* leading) {
    qsizetype at = 0;
    while (at < body.size() && (std::isdigit(static_cast<unsigned char>(body[at])) || body[at] == ';'))
        ++at;
    if (leading)
        *leading = body.left(at);
    return body.mid(at, 2);
}

} // namespace

FakeFiscalPrinter::FakeFiscalPrinter() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return;
    termios settings{};
    tcgetattr(m_slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    // Answers go out as the driver takes them: a long one never holds the printer up.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
    m_thread = std::thread([this] { Run(); });
}

FakeFiscalPrinter::~FakeFiscalPrinter() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void FakeFiscalPrinter::Refuse(const QByteArray& command, int number) {
    std::lock_guard lock(m_mutex);
    m_refusals[command] = number;
}

void FakeFiscalPrinter::SetSilent(bool silent) {
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void FakeFiscalPrinter::SetNoise(const QByteArray& noise) {
    std::lock_guard lock(m_mutex);
    m_noise = noise;
}

void FakeFiscalPrinter::SetReport(const QByteArray& fields) {
    std::lock_guard lock(m_mutex);
    m_report = fields;
}

void FakeFiscalPrinter::CutNextAnswer(int bytes) {
    std::lock_guard lock(m_mutex);
    m_cut = bytes;
}

void FakeFiscalPrinter::SetErrorAnswer(const QByteArray& text) {
    std::lock_guard lock(m_mutex);
    m_errorAnswer = text;
}

void FakeFiscalPrinter::SetClock(const QByteArray& fields) {
    std::lock_guard lock(m_mutex);
    m_clock = fields;
}

QStringList FakeFiscalPrinter::Transcript() const {
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

QList<QByteArray> FakeFiscalPrinter::Orders() const {
    std::lock_guard lock(m_mutex);
    return m_orders;
}

int FakeFiscalPrinter::Receipts() const {
    std::lock_guard lock(m_mutex);
    return m_receipts;
}

QString FakeFiscalPrinter::Escape(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value == '\\')
            text += QStringLiteral("\\\\");
        else if (value >= 0x20 && value < 0x7F)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x") +
                    QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

void FakeFiscalPrinter::Run() {
    while (!m_stop) {
        bool sending = false;
        {
            std::lock_guard lock(m_mutex);
            sending = !m_outbox.isEmpty();
        }
        pollfd ready{m_master, short(POLLIN | (sending ? POLLOUT : 0)), 0};
        if (poll(&ready, 1, 20) <= 0)
            continue;
        if (ready.revents & POLLOUT) {
            std::lock_guard lock(m_mutex);
            const ssize_t count = write(m_master, m_outbox.constData(), size_t(m_outbox.size()));
            if (count > 0)
                m_outbox.remove(0, count);
        }
        if ((ready.revents & POLLIN) == 0)
            continue;
        char buffer[256];
        const ssize_t count = read(m_master, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        std::lock_guard lock(m_mutex);
        for (ssize_t i = 0; i < count; ++i)
            Received(buffer[i]);
    }
}

void FakeFiscalPrinter::Reply(const QByteArray& bytes) {
    QByteArray sent = bytes;
    if (m_cut >= 0) {
        sent = bytes.left(m_cut);
        m_cut = -1;
    }
    m_transcript << QStringLiteral("< ") + Escape(sent);
    // What the line takes at once goes now, the rest as the driver reads.
    if (m_outbox.isEmpty()) {
        const ssize_t count = write(m_master, sent.constData(), static_cast<size_t>(sent.size()));
        if (count > 0)
            sent.remove(0, count);
    }
    m_outbox += sent;
}

char FakeFiscalPrinter::Status() const {
    if (m_refused)
        return static_cast<char>(0x61 | (m_state == State::Transaction ? 0x02 : 0));
    switch (m_state) {
    case State::Transaction:
        return 0x66;
    case State::Footer:
        return 0x65;
    default:
        return 0x64;
    }
}

void FakeFiscalPrinter::Received(char byte) {
    if (m_inFrame) {
        m_frame.append(byte);
        if (m_frame.endsWith(QByteArray("\x1B\\"))) {
            m_inFrame = false;
            m_transcript << QStringLiteral("> ") + Escape(m_frame);
            Order(m_frame.mid(2, m_frame.size() - 4));
            m_frame.clear();
        }
        return;
    }
    if (byte == ESC) {
        m_inFrame = true;
        m_frame = QByteArray(1, ESC);
        return;
    }
    m_transcript << QStringLiteral("> ") + Escape(QByteArray(1, byte));
    if (byte == ENQ) {
        if (!m_silent)
            Reply(m_noise + QByteArray(1, Status()));
    } else if (byte == CAN) {
        m_state = State::Idle;
        m_refused = false;
    }
}

void FakeFiscalPrinter::Order(const QByteArray& frameBody) {
    m_orders << frameBody;
    QByteArray leading;
    const QByteArray command = Command(frameBody, &leading);
    const auto answer = [this](const QByteArray& text) { Reply("\x1BP" + text + "\x1B\\"); };
    if (command == "#s") {
        QByteArray report = m_report;
        answer("1#X" + report.replace("%n", QByteArray::number(m_receipts)));
        return;
    }
    if (command == "#n") {
        answer("1#E" + (m_errorAnswer.isEmpty() ? QByteArray::number(m_errno) : m_errorAnswer));
        return;
    }
    const bool checked = command != "#c" && command != "$d";
    if (checked) {
        const QByteArray body = frameBody.left(frameBody.size() - 2);
        if (Check(body) != frameBody.right(2)) {
            m_refused = true;
            m_errno = 2;
            return;
        }
    }
    if (const auto refusal = m_refusals.find(command); refusal != m_refusals.end()) {
        m_refused = true;
        m_errno = refusal.value();
        m_refusals.erase(refusal);
        return;
    }
    m_refused = false;
    if (command == "$h") {
        m_state = State::Transaction;
    } else if (command == "$e") {
        if (leading.startsWith('0')) {
            m_state = State::Idle;
        } else {
            m_state = State::Footer;
            ++m_receipts;
        }
    } else if (command == "#c") {
        answer("1#C" + m_clock);
    }
}
