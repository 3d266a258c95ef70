#pragma once

#include "ui/viewers/KvnMediaView.h"

#include <QPointer>

class QMediaPlayer;
class QVideoWidget;

// The player over Qt Multimedia; the player belongs to the video control.
class KvnQtMediaView : public KvnMediaView {
public:
    explicit KvnQtMediaView(QWidget* parent);
    ~KvnQtMediaView() override;

    QWidget* Widget() override;
    void SetSource(const QString& fileName) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetPosition(qint64 ms) override;

private:
    QPointer<QVideoWidget> m_video;
    QPointer<QMediaPlayer> m_player;
};
