/*
 * Builds the dialog's widget tree on the headless toolkit for each test and hands out its widgets
 * by name. A test fills a list, calls Record to hook its handlers, then acts through the form or
 * g; each hook appends one line of text to events, which the test compares with an expected
 * sequence. Rows appear in that log by caption, not by list, so two recorded lists would mix.
 */
#pragma once
// A headless form of the dialog's tree and a recorder of list notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "toolkit/headless/gestures.h"

namespace velko::headless {

class FormTest : public ::testing::Test {
 protected:
  FormTest()
      : instance_(kit.CreateForm(dialog::CustomFormTree())),
        form(static_cast<HeadlessForm&>(*instance_)),
        g(form) {}

  HeadlessListView& List(const std::string& name) { return form.Get<HeadlessListView>(name); }
  HeadlessPageControl& Pages(const std::string& name) { return form.Get<HeadlessPageControl>(name); }

  // Adds rows "r0", "r1", ... without notifications.
  HeadlessListView& Filled(const std::string& name, int rows) {
    HeadlessListView& list = List(name);
    // Row(i) counts from the top, so the list must start empty for the captions to land on the
    // rows added here.
    for (int i = 0; i < rows; ++i) list.Add().SetSubItems({"r" + std::to_string(i)});
    for (int i = 0; i < rows; ++i) list.Row(i).SetCaption("r" + std::to_string(i));
    return list;
  }

  // Records every notification of a list as text, e.g. "changing r1 tick=0".
  void Record(HeadlessListView& list) {
    list.OnChanging = [this](dialog::ListView&, dialog::ListItem& row) {
      events.push_back("changing " + row.Caption() + " tick=" + std::to_string(row.Checked()) +
                       " sel=" + std::to_string(row.Selected()));
    };
    // Any change other than Text is logged as state.
    list.OnChange = [this](dialog::ListView&, dialog::ListItem& row, dialog::ItemChange change) {
      events.push_back(std::string(change == dialog::ItemChange::Text ? "text " : "state ") + row.Caption());
    };
    list.OnSelectItem = [this](dialog::ListView&, dialog::ListItem& row, bool selected) {
      events.push_back("select " + row.Caption() + "=" + std::to_string(selected));
    };
    list.OnMouseDown = [this](dialog::ListView&, dialog::MouseButton b, dialog::ShiftState, int, int) {
      events.push_back(b == dialog::MouseButton::Right ? "down right" : "down left");
    };
    list.OnMouseUp = [this](dialog::ListView&, dialog::MouseButton, dialog::ShiftState, int, int) {
      events.push_back("up");
    };
    list.OnContextPopup = [this](dialog::ListView& l, dialog::Point, bool&) {
      events.push_back(std::string("context focused=") + (l.Focused() ? "1" : "0"));
    };
  }

  // Members are built in this order: instance_ needs kit, and form and g are made from the object
  // instance_ owns.
  HeadlessToolkit kit;
  std::unique_ptr<dialog::FormInstance> instance_;
  HeadlessForm& form;
  Gestures g;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace velko::headless
