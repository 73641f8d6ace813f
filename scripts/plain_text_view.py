#!/usr/bin/python3
"""A plain GTK 3 text view on one file: the native baseline of the key latency benchmark.

No styling, no web view: a key goes from the X server through GTK to a
GtkTextView and back to the window. Usage: plain_text_view.py FILE
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        text = source.read()
    window = Gtk.Window(title="plain text view")
    window.set_default_size(1100, 720)
    window.connect("destroy", Gtk.main_quit)
    view = Gtk.TextView(wrap_mode=Gtk.WrapMode.WORD_CHAR, left_margin=32, top_margin=32)
    view.get_buffer().set_text(text)
    view.get_buffer().place_cursor(view.get_buffer().get_start_iter())
    scrolled = Gtk.ScrolledWindow()
    scrolled.add(view)
    window.add(scrolled)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
