#include "ui/viewers/media/KvnQtMediaView.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

KvnQtMediaView::KvnQtMediaView(QWidget* parent) : m_video(new QVideoWidget(parent)) {
    m_player = new QMediaPlayer(m_video);
    m_player->setVideoOutput(m_video);
    QObject::connect(m_player, &QMediaPlayer::durationChanged, m_video, [this](qint64 d) {
        if (OnDurationChanged)
            OnDurationChanged(d);
    });
    QObject::connect(m_player, &QMediaPlayer::positionChanged, m_video, [this](qint64 p) {
        if (OnPositionChanged)
            OnPositionChanged(p);
    });
}

KvnQtMediaView::~KvnQtMediaView() {
    // The control may outlive this object for a moment; nothing it reports reaches us then.
    if (m_player) {
        m_player->stop();
        QObject::disconnect(m_player, nullptr, m_video, nullptr);
    }
}

QWidget* KvnQtMediaView::Widget() {
    return m_video;
}

void KvnQtMediaView::SetSource(const QString& fileName) {
    m_player->setSource(fileName.isEmpty() ? QUrl() : QUrl::fromLocalFile(fileName));
}

void KvnQtMediaView::Play() {
    m_player->play();
}

void KvnQtMediaView::Pause() {
    m_player->pause();
}

void KvnQtMediaView::Stop() {
    m_player->stop();
}

void KvnQtMediaView::SetPosition(qint64 ms) {
    m_player->setPosition(ms);
}
