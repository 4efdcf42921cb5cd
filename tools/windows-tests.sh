vantor_windows_tests() { echo "no Windows tests yet"; }
