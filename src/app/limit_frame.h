#pragma once
// `LimitFrame`: the panel of the software limit adaptation. Per axis a check box `Axis_Chk`
// ("A1" .. "A6", all checked at the start), the actual position `Axis` (red) between the
// read-only boxes `AxMin` and `AxMax` of the recorded range; the headings `Label1` and
// `Label2` over the two columns of axes; the information box `Info`. Up and Down walk the
// check boxes in a ring, Tab does nothing, Esc on a check box ends the adaptation.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "app/twips.h"
#include "commands/softlimits/limit_adaptation.h"

namespace velmora {

class LimitFrame : public QGroupBox {
 public:
  LimitFrame(QWidget* window, const Twips& twips);

  void Show(const LimitPanel& panel);
  std::array<bool, 6> Checked() const;
  void CheckAll();
  QCheckBox* Check(int axis) const { return checks_[static_cast<size_t>(axis)]; }
  QLabel* Actual(int axis) const { return actual_[static_cast<size_t>(axis)]; }
  QLineEdit* Minimum(int axis) const { return minimum_[static_cast<size_t>(axis)]; }
  QLineEdit* Maximum(int axis) const { return maximum_[static_cast<size_t>(axis)]; }
  QLabel* Info() const { return info_; }

  void Open();
  void Close();

  std::function<void()> on_escape;
  std::function<void()> on_checked;  // a check box changed

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QCheckBox*, 6> checks_{};
  std::array<QLabel*, 6> actual_{};
  std::array<QLineEdit*, 6> minimum_{};
  std::array<QLineEdit*, 6> maximum_{};
  std::array<QLabel*, 2> headings_{};
  QLabel* info_ = nullptr;
};

}  // namespace velmora
