#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <filesystem>

namespace tessaro::planning::ui {

/// An on/off switch drawn by two pictures; checked is On. Clicking or Space flips it.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    /// The pictures are pic/switchon.png and pic/switchoff.png below the asset folder.
    explicit SwitchButton(const std::filesystem::path& assetFolder, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {60, 33}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_on;
    QPixmap m_off;
};

} // namespace tessaro::planning::ui
