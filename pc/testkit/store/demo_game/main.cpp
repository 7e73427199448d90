// A demonstration game for the fake store's archives: a small window that shows the
// game's title (read from "game.txt" beside the program) to prove that it was
// installed and started. It prints one line, then runs until its window is closed.

#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string game_title() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ifstream in(exe.parent_path() / "game.txt");
    std::string title;
    if (!ec && std::getline(in, title) && !title.empty()) return title;
    return "Jeu de démonstration";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string title = game_title();
    std::cout << title << " est lancé (pid " << getpid() << ")" << std::endl;
    gtk_init(&argc, &argv);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 480, 270);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
    gtk_container_set_border_width(GTK_CONTAINER(box), 32);
    GtkWidget* heading = gtk_label_new(nullptr);
    gchar* markup =
        g_markup_printf_escaped("<span size='xx-large' weight='bold'>%s</span>", title.c_str());
    gtk_label_set_markup(GTK_LABEL(heading), markup);
    g_free(markup);
    GtkWidget* note = gtk_label_new("Jeu de démonstration de Zumi Store : il tourne !");
    GtkWidget* quit = gtk_button_new_with_label("Quitter");
    g_signal_connect_swapped(quit, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    gtk_box_pack_start(GTK_BOX(box), heading, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), note, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), quit, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
