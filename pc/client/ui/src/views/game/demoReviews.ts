// The three player reviews that every game with ratings shows.

export interface DemoReview {
  author: string;
  city: string;
  /** Whole stars. */
  rating: number;
  text: string;
}

export const demoReviews: readonly DemoReview[] = [
  {
    author: 'Hery R.',
    city: 'Antananarivo',
    rating: 5,
    text: 'Téléchargé en quelques minutes et ça tourne très bien sur mon vieux portable. On y revient tous les soirs.',
  },
  {
    author: 'Fanja M.',
    city: 'Toamasina',
    rating: 4,
    text: 'Belle ambiance et des prix en ariary, enfin ! Quelques niveaux un peu durs, mais on s’accroche.',
  },
  {
    author: 'Tojo A.',
    city: 'Fianarantsoa',
    rating: 5,
    text: 'Fier de voir un jeu comme ça fait ici. Mes enfants et moi on joue ensemble le week-end.',
  },
];
