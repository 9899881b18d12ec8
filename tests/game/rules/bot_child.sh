#!/bin/sh
# A small outside bot for the tests: its second argument picks how it answers each state line.
mode="$1"
# Never reads its input and never answers.
[ "$mode" = deaf ] && exec sleep 30
n=0
while IFS= read -r line; do
    n=$((n + 1))
    case "$mode" in
        bid) echo "  3  " ;;
        card) echo "Ah" ;;
        fields) echo "$line" | tr -cd '|' | wc -c ;;
        letters) echo "abc" ;;
        die) exit 0 ;;
        silent) sleep 30 ;;
        # Answers each state with its number, the first one only after a second.
        late)
            [ "$n" = 1 ] && sleep 1
            echo "$n"
            ;;
    esac
done
